// SPDX-License-Identifier: MIT
// A removal trigger: runner enemies that enter it are deactivated; everything else passes.
#pragma once

#include "engine/scene/behaviour.h"

namespace game {

class DieChecker : public engine::Behaviour {
public:
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

} // namespace game
