// SPDX-License-Identifier: MIT
// A pendulum: the object swings between +30 and -30 degrees about z, one second each way, for ever.
#pragma once

#include "engine/scene/behaviour.h"

namespace game {

class Rotator : public engine::Behaviour {
public:
    void Start() override { RotateTo(); }
    /// Swings to +30, then RotateFrom.
    void RotateTo();
    /// Swings to -30, then RotateTo.
    void RotateFrom();

private:
    void SwingTo(float degrees, void (Rotator::*next)());
};

} // namespace game
