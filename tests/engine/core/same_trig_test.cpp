// SPDX-License-Identifier: MIT
// The program's own sinf/cosf/sincosf (engine/core/same_trig.cpp), which replace the C library's so the
// desktop and the browser turn bodies alike: as accurate as a library's, and exact where it must be.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// Hidden from the compiler, which would otherwise work out sinf of a constant itself instead of calling it.
float Opaque(float v) {
    volatile float x = v;
    return x;
}

// Units in the last place between two floats of one sign.
int64_t UlpsApart(float a, float b) {
    int32_t ia, ib;
    std::memcpy(&ia, &a, 4);
    std::memcpy(&ib, &b, 4);
    if (ia < 0) ia = int32_t(0x80000000u - uint32_t(ia));
    if (ib < 0) ib = int32_t(0x80000000u - uint32_t(ib));
    return std::llabs(int64_t(ia) - int64_t(ib));
}

TEST(SameTrig, AgreesWithTheDoublePrecisionValueRoundedOnce) {
    // Angles as the physics sees them: small turns, several turns, and a body that spun for a while.
    int exact = 0, total = 0;
    int64_t worst = 0;
    for (float range : {1.0f, 10.0f, 1000.0f, 100000.0f}) {
        for (int i = -5000; i <= 5000; ++i) {
            const float x = Opaque(range * float(i) / 5000.0f);
            float s = 0, c = 0;
            sincosf(x, &s, &c);
            const float ws = float(std::sin(double(x))), wc = float(std::cos(double(x)));
            for (auto [got, want] : {std::pair{s, ws}, std::pair{c, wc}}) {
                const int64_t apart = UlpsApart(got, want);
                worst = std::max(worst, apart);
                exact += apart == 0;
                ++total;
            }
            ASSERT_EQ(sinf(x), s) << x;
            ASSERT_EQ(cosf(x), c) << x;
        }
    }
    EXPECT_LE(worst, 1);
    EXPECT_GE(double(exact) / total, 0.999) << exact << " of " << total << " exact";
}

TEST(SameTrig, SpecialValues) {
    EXPECT_EQ(sinf(Opaque(0.0f)), 0.0f);
    EXPECT_TRUE(std::signbit(sinf(Opaque(-0.0f)))) << "sin(-0) is -0";
    EXPECT_EQ(cosf(Opaque(0.0f)), 1.0f);
    EXPECT_EQ(cosf(Opaque(-0.0f)), 1.0f);
    for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_TRUE(std::isnan(sinf(Opaque(bad)))) << bad;
        EXPECT_TRUE(std::isnan(cosf(Opaque(bad)))) << bad;
    }
    // Quadrant edges: the signs follow the circle.
    const float halfPi = Opaque(1.57079637f), pi = Opaque(3.14159274f);
    EXPECT_EQ(sinf(halfPi), 1.0f);
    EXPECT_LT(cosf(halfPi), 0.0f) << "the float just past pi/2";
    EXPECT_EQ(cosf(pi), -1.0f);
    EXPECT_LT(sinf(pi), 0.0f) << "the float just past pi";
    EXPECT_EQ(sinf(-halfPi), -1.0f);
}

} // namespace
