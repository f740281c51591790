// SPDX-License-Identifier: MIT
#include "ui/z_rotator.h"

#include "engine/core/clock.h"
#include "engine/scene/scene_object.h"

namespace game {

// Turns the object on each update by speed times the frame's seconds, about z, then x, then y.
// That order matters, since rotations do not commute.
void ZRotator::Update() {
    const float dt = engine::Time::deltaTime();
    engine::Transform& t = object().transform();
    if (speed.z != 0)
        t.Rotate({0, 0, 1}, speed.z * dt);
    if (speed.x != 0)
        t.Rotate({1, 0, 0}, speed.x * dt);
    if (speed.y != 0)
        t.Rotate({0, 1, 0}, speed.y * dt);
}

} // namespace game
