// SPDX-License-Identifier: MIT
#include "ui/z_jumper.h"

#include "engine/scene/scene_object.h"
#include "engine/tween/tween_manager.h"

namespace game {

// Moves the object endlessly between its local position at the time of the call and that position
// plus positionChange.
void ZJumper::Move() {
    const engine::Vec3 to = object().transform().localPosition() + positionChange;
    engine::Tween::MoveLocal(object(), to, duration).SetEase(easeType).SetLoopPingPong(-1);
}

} // namespace game
