// SPDX-License-Identifier: MIT
#include "engine/core/random_source.h"

#include "engine/core/engine.h"

namespace engine {

void RandomSource::Seed(uint64_t seed) { gen_.seed(uint32_t(seed ^ (seed >> 32))); }

uint32_t RandomSource::Below(uint32_t n) {
    if (n <= 1) return 0;
    const uint32_t limit = uint32_t(-n) % n; // values below this would bias the remainder
    for (;;) {
        const uint32_t r = Next();
        if (r >= limit) return r % n;
    }
}

int RandomSource::Range(int a, int b) {
    if (a == b) return a;
    if (a < b) return int(int64_t(a) + Below(uint32_t(int64_t(b) - a)));
    // a > b: from a down towards b, b excluded: (b, a].
    return int(int64_t(b) + 1 + Below(uint32_t(int64_t(a) - b)));
}

float RandomSource::Value() { return float(Next() >> 8) / float((1u << 24) - 1); }

float RandomSource::Range(float a, float b) { return a + (b - a) * Value(); }

Vec3 RandomSource::InsideUnitSphere() {
    for (;;) {
        const Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

// Without an engine there is no seeded source: the draws give their lower bound, never a random value.
int Random::Range(int a, int b) { return Engine::CurrentOrNull() ? Engine::Current().random().Range(a, b) : a; }
float Random::Range(float a, float b) { return Engine::CurrentOrNull() ? Engine::Current().random().Range(a, b) : a; }
float Random::Value() { return Engine::CurrentOrNull() ? Engine::Current().random().Value() : 0.0f; }
Vec3 Random::InsideUnitSphere() { return Engine::CurrentOrNull() ? Engine::Current().random().InsideUnitSphere() : Vec3{}; }

} // namespace engine
