// SPDX-License-Identifier: MIT
// Base of the overlay scenes: panels whose buttons forward their presses here.
#pragma once

#include "engine/scene/behaviour.h"

namespace game {

class ZButton;

class ZGameScene : public engine::Behaviour {
public:
    virtual void OnButtonUp(ZButton& button) = 0;
    virtual void OnButtonDown(ZButton& button) = 0;
};

} // namespace game
