// SPDX-License-Identifier: MIT
// Easing curves after Penner (elastic: period 0.3, amplitude 1; back: overshoot 1.70158).
#include "engine/tween/easing.h"

#include <cmath>

#include "engine/core/math.h"

namespace engine {

namespace {

constexpr float kElasticPeriod = 0.3f;
// With amplitude 1 the phase shift is a quarter period, which makes the curves start and end at rest.
constexpr float kElasticShift = kElasticPeriod / 4.0f;
constexpr float kElasticOmega = 2.0f * kPi / kElasticPeriod;
constexpr float kBackOvershoot = 1.70158f;

float Pow2(float t) { return t * t; }
float Pow3(float t) { return t * t * t; }
float Pow4(float t) { return Pow2(Pow2(t)); }

float ElasticWave(float u) { return std::sin((u - kElasticShift) * kElasticOmega); }

} // namespace

float Evaluate(Ease ease, float t) {
    // Clamping pins the endpoints exactly, which the elastic formulas only reach approximately.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
    case Ease::LINEAR: return t;
    case Ease::IN_QUAD: return Pow2(t);
    case Ease::OUT_QUAD: return 1.0f - Pow2(1.0f - t);
    case Ease::IN_OUT_QUAD: return t < 0.5f ? 2.0f * Pow2(t) : 1.0f - Pow2(2.0f - 2.0f * t) / 2.0f;
    case Ease::IN_CUBIC: return Pow3(t);
    case Ease::OUT_CUBIC: return 1.0f - Pow3(1.0f - t);
    case Ease::IN_OUT_CUBIC: return t < 0.5f ? 4.0f * Pow3(t) : 1.0f - Pow3(2.0f - 2.0f * t) / 2.0f;
    case Ease::IN_QUART: return Pow4(t);
    case Ease::OUT_QUART: return 1.0f - Pow4(1.0f - t);
    case Ease::IN_OUT_QUART: return t < 0.5f ? 8.0f * Pow4(t) : 1.0f - Pow4(2.0f - 2.0f * t) / 2.0f;
    case Ease::IN_ELASTIC: return -std::exp2(10.0f * (t - 1.0f)) * ElasticWave(t - 1.0f);
    case Ease::OUT_ELASTIC: return std::exp2(-10.0f * t) * ElasticWave(t) + 1.0f;
    case Ease::IN_OUT_ELASTIC: {
        const float u = 2.0f * t - 1.0f;
        return u < 0.0f ? -0.5f * std::exp2(10.0f * u) * ElasticWave(u)
                        : 0.5f * std::exp2(-10.0f * u) * ElasticWave(u) + 1.0f;
    }
    case Ease::OUT_BACK: {
        const float u = t - 1.0f;
        return 1.0f + Pow2(u) * ((kBackOvershoot + 1.0f) * u + kBackOvershoot);
    }
    }
    return t;
}

} // namespace engine
