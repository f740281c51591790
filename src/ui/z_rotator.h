// SPDX-License-Identifier: MIT
// Spins an object at a steady rate about its own axes.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/behaviour.h"

namespace game {

class ZRotator : public engine::Behaviour {
public:
    /// Degrees per second about x, y and z.
    engine::Vec3 speed{};

    void Update() override;
};

} // namespace game
