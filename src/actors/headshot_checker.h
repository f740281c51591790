// SPDX-License-Identifier: MIT
// A trigger volume that turns an arrow passing through it into a headshot.
#pragma once

#include "engine/scene/behaviour.h"

namespace game {

class HeadshotChecker : public engine::Behaviour {
public:
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

} // namespace game
