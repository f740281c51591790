// SPDX-License-Identifier: MIT
// Removes arrows: one that strikes the solid collider is a miss, one that crosses the trigger just goes.
#pragma once

#include "engine/scene/behaviour.h"

namespace game {

class MissChecker : public engine::Behaviour {
public:
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

} // namespace game
