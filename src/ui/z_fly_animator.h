// SPDX-License-Identifier: MIT
// Fades an object in over 2 seconds each time it is enabled. The fly-in settings are kept for the scene
// data that carries them; the motion itself is the fade.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/easing.h"

namespace engine {
class RectTransform;
}

namespace game {

enum class FLYANIMTYPE : int32_t { FLYFROMLEFT = 0, FLYFROMRIGHT = 1, FLYFROMTOP = 2, FLYFROMBOTTOM = 3 };

class ZFlyAnimator : public engine::Behaviour {
public:
    engine::RectTransform* canvasRect = nullptr;
    engine::Ease tweenType = engine::Ease::IN_OUT_CUBIC;
    FLYANIMTYPE flyAnimType = FLYANIMTYPE::FLYFROMTOP;
    float duration = 1;
    float moveValue = 2;

    void OnEnable() override;

private:
    engine::Vec3 currentPosition{};
};

} // namespace game
