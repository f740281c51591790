// SPDX-License-Identifier: MIT
// A placeholder behaviour for scenes that lay levels out by hand; it publishes itself and does nothing.
#pragma once

#include "engine/scene/behaviour.h"

namespace game {

class LevelManager : public engine::Behaviour {
public:
    static inline LevelManager* instance = nullptr;

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
    void Reset() {}
    void Instantiate(int /*count*/) {}
};

} // namespace game
