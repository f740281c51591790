// SPDX-License-Identifier: MIT
// A strip of water drifting left at a random pace; one that leaves at the left comes back 20 units
// further right.
#pragma once

#include "engine/scene/behaviour.h"

namespace game {

class ZWaterMover : public engine::Behaviour {
public:
    void Start() override;
    void Update() override;

    float currentSpeed() const { return currentSpeed_; }

private:
    float currentSpeed_ = 1;
};

} // namespace game
