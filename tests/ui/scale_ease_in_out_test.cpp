// SPDX-License-Identifier: MIT
// The breathing wave: which side of the base scale it swings to, and that it runs in real time.
#include <algorithm>

#include "animator_fixture.h"
#include "ui/scale_ease_in_out.h"

namespace {

// Runs the breathing wave frame by frame and checks its extremes and what a re-enable keeps. The
// parameterised test fills in the component while its object is inactive, activates it and tracks
// the scale over 180 frames, with game time running or stopped. The second test turns the object
// off and on in mid-swing and reads the base and the phase again.
struct Wave {
    const char* name;
    bool onlyPositive;
    float timeScale;
};
void PrintTo(const Wave& c, std::ostream* os) { *os << c.name; }

class ScaleEaseInOutTest : public testing_support::AnimatorFixture,
                           public ::testing::WithParamInterface<Wave> {};

TEST_P(ScaleEaseInOutTest, SwingsAboutTheBaseScale) {
    engine.time().SetTimeScale(GetParam().timeScale);
    engine::SceneObject& o = Make();
    o.transform().SetLocalScale({2, 2, 2});
    auto& s = Prepare<game::ScaleEaseInOut>(o);
    s.m_RandomAmplitude = {3, 4};
    s.m_RandomMagnitude = {0.2f, 0.3f};
    s.m_onlyPositive = GetParam().onlyPositive;
    o.SetActive(true);
    EXPECT_FLOAT_EQ(s.normalScale(), 2);
    EXPECT_FLOAT_EQ(o.transform().localScale().z, 1);
    // Both start outside the wave's range, so the first frame replaces them.
    float lo = 10, hi = 0;
    // Three seconds of frames. With time scale 0 a wave driven by game time would stay at 2 and
    // fail the checks below.
    for (int i = 0; i < 180; ++i) {
        Frame();
        lo = std::min(lo, o.transform().localScale().x);
        hi = std::max(hi, o.transform().localScale().y);
    }
    // The bounds lie 0.15 from the base of 2, inside even the smallest magnitude of 0.2.
    EXPECT_GT(hi, 2.15f);
    if (GetParam().onlyPositive)
        EXPECT_GE(lo, 2.0f);
    else
        EXPECT_LT(lo, 1.85f);
}

INSTANTIATE_TEST_SUITE_P(Waves, ScaleEaseInOutTest,
                         ::testing::Values(Wave{"BothWays", false, 1}, Wave{"OnlyAbove", true, 1},
                                           Wave{"BothWaysWhilePaused", false, 0},
                                           Wave{"OnlyAboveWhilePaused", true, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

using ScaleEaseInOutEnableTest = testing_support::AnimatorFixture;

TEST_F(ScaleEaseInOutEnableTest, KeepsItsBaseAcrossDisablesAndDrawsANewPhase) {
    engine::SceneObject& o = Make();
    auto& s = Prepare<game::ScaleEaseInOut>(o);
    s.m_RandomAmplitude = {3, 3};
    s.m_RandomMagnitude = {0.5f, 0.5f};
    o.SetActive(true);
    Seconds(0.3);
    const float phase = s.currentTime();
    o.SetActive(false); // caught mid-swing, away from the base
    o.SetActive(true);
    EXPECT_FLOAT_EQ(s.normalScale(), 1) << "the base is measured once, not from the swung scale";
    // No frame runs between the two readings, so an equal value would mean that the old phase was
    // kept.
    EXPECT_NE(s.currentTime(), phase);
    EXPECT_GE(s.currentTime(), -10);
    EXPECT_LE(s.currentTime(), 10);
}

} // namespace
