// SPDX-License-Identifier: MIT
#include "ui/rotator.h"

#include "engine/scene/scene_object.h"
#include "engine/tween/tween_manager.h"
#include "ui/shortest_turn.h"

namespace game {

void Rotator::RotateTo() {
    SwingTo(30, &Rotator::RotateFrom);
}

void Rotator::RotateFrom() {
    SwingTo(-30, &Rotator::RotateTo);
}

void Rotator::SwingTo(float degrees, void (Rotator::*next)()) {
    // The transform reports -30 as 330; the short way keeps the swing a swing, not a spin.
    const float to = ShortestTurnTarget(object().transform().localEulerZ(), degrees);
    engine::Tween::RotateZ(object(), to, 1).SetEase(engine::Ease::IN_OUT_CUBIC).SetOnComplete([this, next] {
        (this->*next)();
    });
}

} // namespace game
