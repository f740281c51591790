// SPDX-License-Identifier: MIT
// A gentle throb: the object grows by 0.05 on every axis and back, for ever.
#pragma once

#include "engine/scene/behaviour.h"

namespace game {

class ZScaler : public engine::Behaviour {
public:
    void Start() override;
};

} // namespace game
