// SPDX-License-Identifier: MIT
// A ball that collides only while falling and can curve towards +X; touching a fail surface is a miss.
#pragma once

#include "engine/scene/behaviour.h"

namespace game {

class Ball : public engine::Behaviour {
public:
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    void Curve() { m_isCurve = true; }
    void Reset() { m_isCurve = false; }
    bool isCurve() const { return m_isCurve; }

private:
    bool m_isCurve = false;
};

} // namespace game
