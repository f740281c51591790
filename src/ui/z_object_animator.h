// SPDX-License-Identifier: MIT
// A one-off shake or an endless alpha breathing, started every time the object is enabled.
#pragma once

#include <cstdint>

#include "engine/scene/behaviour.h"
#include "engine/tween/easing.h"

namespace game {

enum class ANIM_TYPE : int32_t { SHAKE_ONCE = 0, LOOP_ALPHA_INOUT = 1, NONE = 2 };

class ZObjectAnimator : public engine::Behaviour {
public:
    ANIM_TYPE animType = ANIM_TYPE::SHAKE_ONCE;
    /// The z angle in degrees (shake) or the alpha (breathing) at the far end.
    float value = 0;
    /// Seconds of one leg.
    float time = 0;
    /// The breathing's curve (the shake is always elastic).
    engine::Ease tweenType = engine::Ease::LINEAR;

    /// Starts a new tween on every enable; earlier ones keep running, so quick re-enables stack.
    void OnEnable() override;
};

} // namespace game
