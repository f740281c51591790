// SPDX-License-Identifier: MIT
// The splash scene's behaviour: two seconds after start it loads the game scene.
#pragma once

#include "engine/scene/behaviour.h"

namespace game {

class ZSplash : public engine::Behaviour {
public:
    static constexpr int kGameSceneIndex = 1;
    void Start() override;
};

} // namespace game
