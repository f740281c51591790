// SPDX-License-Identifier: MIT
// The engine's one random source, seedable, with exactly the draws the game uses. The draws are written
// out here (not left to <random> distributions) so a seed gives the same numbers on every platform.
#pragma once

#include <cstdint>
#include <random>

#include "engine/core/math.h"

namespace engine {

class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);

    /// Whole number from a towards b: a included, b excluded, whichever is larger; Range(a, a) is a.
    int Range(int a, int b);
    /// Real number from a to b, both bounds included.
    float Range(float a, float b);
    /// Real number in [0, 1], both included.
    float Value();
    /// A point uniformly distributed in the ball of radius 1.
    Vec3 InsideUnitSphere();

private:
    uint32_t Next() { return uint32_t(gen_()); }
    /// Uniform in [0, n) without modulo bias.
    uint32_t Below(uint32_t n);
    std::mt19937 gen_;
};

/// Facade over the current engine's random source.
struct Random {
    static int Range(int a, int b);
    static float Range(float a, float b);
    static float Value();
    static Vec3 InsideUnitSphere();
};

} // namespace engine
