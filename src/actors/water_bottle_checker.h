// SPDX-License-Identifier: MIT
// A second collider of the bottle that judges a platform touch by the platform's number alone, in any
// flip phase: above the level it lets the bottle settle, otherwise it is a miss.
#pragma once

#include "engine/scene/behaviour.h"

namespace game {

class WaterBottleChecker : public engine::Behaviour {
public:
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

} // namespace game
