// SPDX-License-Identifier: MIT
#include "ui/z_object_animator.h"

#include "engine/scene/scene_object.h"
#include "engine/tween/tween_manager.h"
#include "ui/shortest_turn.h"

namespace game {

void ZObjectAnimator::OnEnable() {
    engine::SceneObject& o = object();
    switch (animType) {
    case ANIM_TYPE::SHAKE_ONCE: {
        // Out and back once: one there-and-back cycle, ending where it started.
        const float to = ShortestTurnTarget(o.transform().localEulerZ(), value);
        engine::Tween::RotateZ(o, to, time).SetEase(engine::Ease::IN_OUT_ELASTIC).SetLoopPingPong(1);
        break;
    }
    case ANIM_TYPE::LOOP_ALPHA_INOUT:
        engine::Tween::Alpha(o, value, time).SetEase(tweenType).SetLoopPingPong(-1);
        break;
    default:
        break;
    }
}

} // namespace game
