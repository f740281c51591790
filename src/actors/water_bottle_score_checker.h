// SPDX-License-Identifier: MIT
// The bottle's fail collider (its cap): any contact is a miss.
#pragma once

#include "engine/scene/behaviour.h"

namespace game {

class WaterBottleScoreChecker : public engine::Behaviour {
public:
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

} // namespace game
