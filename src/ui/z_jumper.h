// SPDX-License-Identifier: MIT
// A hop: the object moves by an offset and back, for ever.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/easing.h"

namespace game {

class ZJumper : public engine::Behaviour {
public:
    /// Seconds of one leg.
    float duration = 0;
    /// The offset of the far end from the local position at the start.
    engine::Vec3 positionChange{};
    engine::Ease easeType = engine::Ease::LINEAR;

    void Start() override { Move(); }
    /// Starts the endless there-and-back move from where the object is now.
    void Move();
};

} // namespace game
