// SPDX-License-Identifier: MIT
// Squash bounce: the object's height goes to 0.6 and back, for ever.
#pragma once

#include "engine/scene/behaviour.h"

namespace game {

class ZEnemyScaler : public engine::Behaviour {
public:
    void Start() override;
};

} // namespace game
