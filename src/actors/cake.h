// SPDX-License-Identifier: MIT
// A cake that stops where it first touches anything.
#pragma once

#include "engine/scene/behaviour.h"

namespace game {

class Cake : public engine::Behaviour {
public:
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

} // namespace game
