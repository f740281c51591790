// SPDX-License-Identifier: MIT
// The heartbeat's rhythm: when its peaks come, with and without a rest between beats.
#include <ostream>
#include <vector>

#include "animator_fixture.h"
#include "ui/z_heartbeat_anim.h"

namespace {

struct Rhythm {
    const char* name;
    float rest;
    std::vector<double> peaks; // seconds after the first frame
};

void PrintTo(const Rhythm& r, std::ostream* os) {
    *os << r.name;
}

class HeartbeatTest : public testing_support::AnimatorFixture,
                      public ::testing::WithParamInterface<Rhythm> {};

TEST_P(HeartbeatTest, PeaksComeOnTheBeat) {
    engine::SceneObject& o = Make();
    o.transform().SetLocalScale({3, 3, 3});
    auto& h = Prepare<game::ZHeartbeatAnim>(o);
    h.timeHeartbeat = GetParam().rest;
    o.SetActive(true);
    Frame();
    EXPECT_FLOAT_EQ(o.transform().localScale().x, 1) << "starts at the resting scale";
    std::vector<double> peaks;
    float before = 1, prev = 1;
    const int frames = int(GetParam().peaks.back() * 60) + 30;
    for (int i = 1; i <= frames; ++i) {
        Frame();
        const float now = o.transform().localScale().x;
        if (prev > before && prev >= now && prev > 1.29f)
            peaks.push_back((i - 1) / 60.0);
        before = prev, prev = now;
    }
    ASSERT_EQ(peaks.size(), GetParam().peaks.size()) << ::testing::PrintToString(peaks);
    // Each chained step starts on the frame after the one before ends: a beat may trail by a few frames.
    for (size_t i = 0; i < peaks.size(); ++i) {
        EXPECT_GE(peaks[i], GetParam().peaks[i] - 0.02) << "peak " << i;
        EXPECT_LE(peaks[i], GetParam().peaks[i] + 0.02 + 0.06 * double(i)) << "peak " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Rhythms, HeartbeatTest,
                         ::testing::Values(Rhythm{"BeatEveryTwoPointFourSeconds", 2, {0.2, 2.6, 5.0}},
                                           Rhythm{"NoRestPulsesContinuously", 0, {0.2, 0.6, 1.0, 1.4}}),
                         [](const auto& p) { return std::string(p.param.name); });

using HeartbeatLifetimeTest = testing_support::AnimatorFixture;

TEST_F(HeartbeatLifetimeTest, StoppedByItsObjectGoingAway) {
    engine::SceneObject& o = Make();
    o.AddComponent<game::ZHeartbeatAnim>();
    Seconds(0.5); // resting: only the delayed call to the next beat is pending
    engine.scenes().Destroy(&o);
    Seconds(3); // the next beat finds no animator and does nothing
    EXPECT_EQ(engine.tweens().count(), 0u);
}

} // namespace
