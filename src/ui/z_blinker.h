// SPDX-License-Identifier: MIT
// Blinks an object: its alpha goes to a value and back, for ever.
#pragma once

#include "engine/scene/behaviour.h"

namespace game {

class ZBlinker : public engine::Behaviour {
public:
    /// Seconds of one leg (to `alphavalue` or back).
    float duration = 1;
    float alphavalue = 0;

    void Start() override { Alpha(); }
    /// Starts the endless there-and-back alpha tween (linear).
    void Alpha();
};

} // namespace game
