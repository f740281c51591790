// SPDX-License-Identifier: MIT
// On a projectile: striking a fail surface is a miss, and the projectile stays where it struck.
#pragma once

#include "engine/scene/behaviour.h"

namespace game {

class ProjectileChecker : public engine::Behaviour {
public:
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

} // namespace game
