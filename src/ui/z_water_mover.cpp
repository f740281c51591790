// SPDX-License-Identifier: MIT
#include "ui/z_water_mover.h"

#include "engine/core/clock.h"
#include "engine/core/random_source.h"
#include "engine/scene/scene_object.h"

namespace game {

// Start draws the pace once and Update moves by it. The wrap adds 20 instead of setting a
// position, so overshoot survives: -11.25 becomes 8.75.
void ZWaterMover::Start() {
    currentSpeed_ = engine::Random::Range(0.4f, 0.6f);
}

void ZWaterMover::Update() {
    engine::Transform& t = object().transform();
    engine::Vec3 p = t.localPosition();
    p.x -= currentSpeed_ * engine::Time::deltaTime();
    if (p.x <= -11)
        p.x += 20;
    t.SetLocalPosition(p);
}

} // namespace game
