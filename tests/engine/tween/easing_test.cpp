// SPDX-License-Identifier: MIT
// Easing curves: exact endpoints, known values inside, and the symmetries the curves are built on.
#include "engine/tween/easing.h"

#include <gtest/gtest.h>

#include <utility>

namespace engine {
namespace {

// The endpoint test walks just this list, so a new curve gains that check once it is added here.
constexpr Ease kAllCurves[] = {
    Ease::LINEAR,    Ease::IN_QUAD,      Ease::OUT_QUAD,   Ease::IN_OUT_QUAD,   Ease::IN_CUBIC,
    Ease::OUT_CUBIC, Ease::IN_OUT_CUBIC, Ease::IN_QUART,   Ease::OUT_QUART,     Ease::IN_OUT_QUART,
    Ease::IN_ELASTIC, Ease::OUT_ELASTIC, Ease::IN_OUT_ELASTIC, Ease::OUT_BACK,
};

TEST(EasingTest, EveryCurveRunsFromZeroToOneWithoutAJumpAtTheEnds) {
    for (Ease e : kAllCurves) {
        // The loop shares one set of checks, so the trace says which curve failed, as the enum's
        // number.
        SCOPED_TRACE(int(e));
        // Exact equality on purpose: both ends must come out as 0 and 1 to the bit, with no
        // rounding left over.
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
        // The endpoints are pinned; the formulas themselves must meet them, or the last tick would jump.
        EXPECT_NEAR(Evaluate(e, 1e-4f), 0.0f, 2e-3f);
        // The tolerance leaves room for a curve's slope. In-quart has slope 4 at its end, so 1e-4
        // before it the value is already about 4e-4 short of 1.
        EXPECT_NEAR(Evaluate(e, 1.0f - 1e-4f), 1.0f, 2e-3f);
    }
}

TEST(EasingTest, KnownValuesInside) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // The in-out rows follow from the in rows: below the middle the value is half the in curve at
    // 2t, so in-out quad at 0.25 is 0.5 * 0.5 / 2 = 0.125. Above the middle it is the mirror, so
    // in-out cubic at 0.75 is 1 - 0.0625.
    const Case cases[] = {
        {Ease::LINEAR, 0.3f, 0.3f},
        {Ease::IN_QUAD, 0.5f, 0.25f},
        {Ease::OUT_QUAD, 0.5f, 0.75f},
        {Ease::IN_OUT_QUAD, 0.5f, 0.5f},
        {Ease::IN_OUT_QUAD, 0.25f, 0.125f},
        {Ease::IN_CUBIC, 0.5f, 0.125f},
        {Ease::OUT_CUBIC, 0.5f, 0.875f},
        {Ease::IN_OUT_CUBIC, 0.25f, 0.0625f},
        {Ease::IN_OUT_CUBIC, 0.75f, 0.9375f},
        {Ease::IN_QUART, 0.5f, 0.0625f},
        {Ease::OUT_QUART, 0.5f, 0.9375f},
        {Ease::IN_OUT_QUART, 0.25f, 0.03125f},
        // Period 0.3: at these points the wave sits at sin = 1/2 under an envelope of 2^-5.
        {Ease::IN_ELASTIC, 0.5f, -0.015625f},
        {Ease::OUT_ELASTIC, 0.5f, 1.015625f},
        {Ease::IN_OUT_ELASTIC, 0.25f, -0.0078125f},
        // Overshoots past 1 before settling.
        {Ease::OUT_BACK, 0.5f, 1.0876975f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << int(c.ease) << " at " << c.t;
}

TEST(EasingTest, InOutCurvesArePointSymmetricAboutTheMiddle) {
    for (Ease e : {Ease::IN_OUT_QUAD, Ease::IN_OUT_CUBIC, Ease::IN_OUT_QUART, Ease::IN_OUT_ELASTIC}) {
        for (int i = 0; i <= 20; ++i) {
            const float t = float(i) / 20.0f;
            // At i = 10 both terms are the value at 0.5, so the sum also forces that value to 0.5,
            // where the two halves meet.
            EXPECT_NEAR(Evaluate(e, t) + Evaluate(e, 1.0f - t), 1.0f, 1e-5f) << int(e) << " at " << t;
        }
    }
}

TEST(EasingTest, OutCurvesMirrorTheirInCurves) {
    const std::pair<Ease, Ease> pairs[] = {{Ease::IN_QUAD, Ease::OUT_QUAD},
                                           {Ease::IN_CUBIC, Ease::OUT_CUBIC},
                                           {Ease::IN_QUART, Ease::OUT_QUART},
                                           {Ease::IN_ELASTIC, Ease::OUT_ELASTIC}};
    for (auto [in, out] : pairs) {
        for (int i = 0; i <= 20; ++i) {
            const float t = float(i) / 20.0f;
            // For quad at t = 0.25 the in curve at 0.75 is 0.5625, so the out curve must give
            // 0.4375.
            EXPECT_NEAR(Evaluate(out, t), 1.0f - Evaluate(in, 1.0f - t), 1e-5f) << int(out) << " at " << t;
        }
    }
}

} // namespace
} // namespace engine
