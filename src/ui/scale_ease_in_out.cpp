// SPDX-License-Identifier: MIT
#include "ui/scale_ease_in_out.h"

#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/random_source.h"
#include "engine/scene/scene_object.h"

namespace game {

// Pulses the object's scale. OnEnable draws a random phase, direction and wave, so that several
// objects do not breathe in step; Update then moves the time on and RefreshSineWave turns it into
// a scale. The base scale is measured on the first enable only, because afterwards the transform
// holds a pulsed value.
void ScaleEaseInOut::OnEnable() {
    engine::Transform& t = object().transform();
    if (!m_isInit) {
        m_NormalScale = t.localScale().x;
        m_isInit = true;
    }
    t.SetLocalScale({m_NormalScale, m_NormalScale, 1});
    m_currentTime = engine::Random::Range(-10.0f, 10.0f);
    m_toInverse = engine::Random::Range(0.0f, 100.0f) > 50.0f;
    m_Amplitude = engine::Random::Range(m_RandomAmplitude.x, m_RandomAmplitude.y);
    m_Magnitude = engine::Random::Range(m_RandomMagnitude.x, m_RandomMagnitude.y);
    RefreshSineWave();
}

void ScaleEaseInOut::Update() {
    m_currentTime += engine::Time::unscaledDeltaTime() * (m_toInverse ? -1.0f : 1.0f);
    RefreshSineWave();
}

void ScaleEaseInOut::RefreshSineWave() {
    // m_Amplitude is the frequency and m_Magnitude the size of the swing: with a magnitude of 0.1,
    // a base of 1 moves between 0.9 and 1.1, or between 1 and 1.1 when m_onlyPositive is set.
    float d = std::sin(m_currentTime * m_Amplitude) * m_Magnitude;
    if (m_onlyPositive)
        d = std::fabs(d);
    const float s = m_NormalScale + d;
    object().transform().SetLocalScale({s, s, 1});
}

} // namespace game
