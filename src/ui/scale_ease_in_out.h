// SPDX-License-Identifier: MIT
// Breathing: the object's x and y scale follow a sine wave about its base scale, in real time, so it goes
// on while the game is slowed or paused.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/behaviour.h"

namespace game {

class ScaleEaseInOut : public engine::Behaviour {
public:
    /// (min, max) of the angular frequency in radians per second, drawn on every enable.
    engine::Vec2 m_RandomAmplitude{};
    /// (min, max) of the swing of the scale, drawn on every enable.
    engine::Vec2 m_RandomMagnitude{};
    /// Swings only above the base scale.
    bool m_onlyPositive = false;

    /// Measures the base scale the first time, then draws new wave parameters.
    void OnEnable() override;
    void Update() override;
    /// Applies the wave at the current time.
    void RefreshSineWave();

    float currentTime() const { return m_currentTime; }
    float normalScale() const { return m_NormalScale; }

private:
    float m_currentTime = 0;
    bool m_toInverse = false;
    float m_Amplitude = 0;
    float m_Magnitude = 0;
    float m_NormalScale = 0;
    bool m_isInit = false;
};

} // namespace game
