// SPDX-License-Identifier: MIT
// The random draws the game relies on: integer ranges towards the excluded bound, inclusive reals.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/random_source.h"

using engine::RandomSource;

TEST(RandomSourceTest, IntegerRangeExcludesTheSecondBoundInEitherDirection) {
    // The second bound is the excluded one even when it is the smaller: 1000 to 800 gives 801 to
    // 1000. Equal bounds give that value.
    struct Case {
        int a, b, lo, hi;
    } cases[] = {{0, 100, 0, 99}, {1000, 800, 801, 1000}, {7, 7, 7, 7}, {-5, 15, -5, 14}, {0, 1, 0, 0}, {0, 9, 0, 8}};
    RandomSource r(42);
    for (auto c : cases) {
        std::set<int> seen;
        // Enough draws to hit both ends of the widest range: one value in 200 is missed 4000 times
        // with a chance of about 2 in a billion. The fixed seed makes the outcome repeat.
        for (int i = 0; i < 4000; ++i) {
            int v = r.Range(c.a, c.b);
            ASSERT_GE(v, c.lo) << c.a << ".." << c.b;
            ASSERT_LE(v, c.hi) << c.a << ".." << c.b;
            seen.insert(v);
        }
        EXPECT_EQ(*seen.begin(), c.lo);
        EXPECT_EQ(*seen.rbegin(), c.hi);
        if (c.hi - c.lo < 30) {
            EXPECT_EQ(int(seen.size()), c.hi - c.lo + 1) << "every value drawn";
        }
    }
}

TEST(RandomSourceTest, RealRangeIncludesBothBoundsAndSeedsRepeat) {
    RandomSource a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        float x = a.Range(0.05f, 0.3f);
        ASSERT_GE(x, 0.05f);
        ASSERT_LE(x, 0.3f);
        ASSERT_EQ(x, b.Range(0.05f, 0.3f));
        // Drawn on every pass, so c stays in step with a and b. One differing draw is enough to
        // show that the seed matters.
        differs |= x != c.Range(0.05f, 0.3f);
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(RandomSource(1).Range(2.0f, 2.0f), 2.0f);
}

TEST(RandomSourceTest, PointsLieInsideTheUnitBall) {
    RandomSource r(3);
    float maxLen = 0;
    for (int i = 0; i < 2000; ++i) {
        float len = r.InsideUnitSphere().magnitude();
        ASSERT_LE(len, 1.0f + 1e-6f);
        maxLen = std::max(maxLen, len);
    }
    EXPECT_GT(maxLen, 0.9f) << "fills the ball, not a shell near the centre";
}
