// SPDX-License-Identifier: MIT
// Zone counters on trigger volumes: the target zone (inside the hole) and the fail zones.
#pragma once

#include "engine/scene/behaviour.h"

namespace game {

/// Counts colliders inside the target zone into KCan::scoreCount.
class KScoreChecker : public engine::Behaviour {
public:
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
};

/// Counts colliders inside a fail zone into KCan::dieCount.
class KDieChecker : public engine::Behaviour {
public:
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
};

} // namespace game
