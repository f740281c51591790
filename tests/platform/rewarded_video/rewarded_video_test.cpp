// SPDX-License-Identifier: MIT
// The rewarded-video seam: the desktop service's readiness and its answers, and the scriptable fake.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "platform/rewarded_video/desktop_rewarded_video.h"
#include "platform/network/fake_network_reachability.h"
#include "platform/rewarded_video/fake_rewarded_video.h"
#include "platform/rewarded_video/sponsor_stage.h"
#include "test_support.h"

namespace {

using engine::Reachability;
using engine::VideoResult;

// Tests when the desktop rewarded-video service is ready and how its answer gets back to the
// caller, then the scriptable fake. This stage plays nothing: it keeps the callback it is given,
// and holding one is what makes it busy. A test ends a clip by calling that callback itself or by
// dismissing the video, which closes the stage with SKIPPED. Shows that cannot play are answered
// later, on an engine frame or a poll, never inside Show.
class RecordingStage : public engine::SponsorStage {
public:
    bool IsIdle() const override { return !playing; }
    void Play(engine::RewardedVideo::Done d) override { playing = std::move(d); }
    void Close() override {
        // The callback is moved out and the member cleared before the call. The stage is thus
        // already idle when the answer arrives, and closing again from inside it answers nothing.
        // The explicit nullptr is needed because a moved-from std::function has no specified
        // content.
        if (auto done = std::move(playing)) {
            playing = nullptr;
            done(VideoResult::SKIPPED);
        }
    }
    engine::RewardedVideo::Done playing;
};

class DesktopVideoTest : public ::testing::Test {
protected:
    DesktopVideoTest() {
        auto r = std::make_unique<engine::FakeNetworkReachability>();
        // The platform takes ownership on the next line, so the raw pointer is how tests change
        // the link later.
        reach = r.get();
        engine.platform().SetReachability(std::move(r));
    }
    std::vector<VideoResult> results;
    // The callback appends to the fixture's `results`, so a test sees both which answers came and
    // how many.
    engine::RewardedVideo::Done Record() {
        return [this](VideoResult r) { results.push_back(r); };
    }
    engine::Engine engine{testing_support::QuietConfig()};
    engine::FakeNetworkReachability* reach;
    RecordingStage stage;
};

// `stage` says whether a stage is set, `busy` whether a clip already plays on it, and `ready` is
// the expected answer.
struct ReadyCase {
    const char* name;
    Reachability reach;
    bool stage, busy, ready;
};
void PrintTo(const ReadyCase& c, std::ostream* os) { *os << c.name; }

class DesktopVideoReady : public DesktopVideoTest, public ::testing::WithParamInterface<ReadyCase> {};

TEST_P(DesktopVideoReady, NeedsALinkAndAnIdleStage) {
    const ReadyCase& c = GetParam();
    reach->Set(c.reach);
    if (c.stage)
        engine.platform().SetSponsorStage(&stage);
    // The callback does nothing. Any non-empty one makes IsIdle() false.
    if (c.busy)
        stage.playing = [](VideoResult) {};
    EXPECT_EQ(engine.platform().video().IsReady("rewardedVideo"), c.ready);
}

// The no_panel and panel_busy rows have a working link, so the stage alone must make them not
// ready.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopVideoReady,
    ::testing::Values(ReadyCase{"offline", Reachability::NOT_REACHABLE, true, false, false},
                      ReadyCase{"carrier", Reachability::VIA_CARRIER, true, false, true},
                      ReadyCase{"local_area", Reachability::VIA_LOCAL_AREA, true, false, true},
                      ReadyCase{"no_panel", Reachability::VIA_LOCAL_AREA, false, false, false},
                      ReadyCase{"panel_busy", Reachability::VIA_LOCAL_AREA, true, true, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(DesktopVideoTest, AShowWhenReadyPlaysOnTheStageAndItsAnswerComesThrough) {
    engine.platform().SetSponsorStage(&stage);
    engine.platform().video().Show("rewardedVideo", Record());
    ASSERT_TRUE(stage.playing);
    // The clip has started but not ended, so no answer may have been given yet.
    EXPECT_TRUE(results.empty());
    stage.playing(VideoResult::SKIPPED);
    EXPECT_EQ(results, std::vector<VideoResult>{VideoResult::SKIPPED});
}

TEST_F(DesktopVideoTest, TheBackKeyClosesOnlyAPlayingClipAsSkipped) {
    engine::RewardedVideo& video = engine.platform().video();
    EXPECT_FALSE(video.Dismiss()) << "no panel";
    engine.platform().SetSponsorStage(&stage);
    EXPECT_FALSE(video.Dismiss()) << "nothing playing";
    video.Show("rewardedVideo", Record());
    EXPECT_TRUE(video.Dismiss());
    // The answer has arrived by the time Dismiss returns, with no frame in between.
    EXPECT_EQ(results, std::vector<VideoResult>{VideoResult::SKIPPED});
    EXPECT_TRUE(stage.IsIdle());
    EXPECT_FALSE(video.Dismiss()) << "closed once";
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(DesktopVideoTest, AShowWhileOfflineFailsOnTheNextFrameNotInsideTheCall) {
    engine.platform().SetSponsorStage(&stage);
    reach->Set(Reachability::NOT_REACHABLE);
    engine.platform().video().Show("rewardedVideo", Record());
    EXPECT_FALSE(stage.playing);
    EXPECT_TRUE(results.empty());
    // The failure waits for the frame, so callers of Show never have their callback run before
    // Show returns.
    engine.Frame(1.0 / 60);
    EXPECT_EQ(results, std::vector<VideoResult>{VideoResult::FAILED});
    engine.Frame(1.0 / 60);
    EXPECT_EQ(results.size(), 1u) << "one answer per show";
}

TEST(FakeRewardedVideo, AnswersWhatWasSetOnTheNextPollAndRecordsPlacements) {
    engine::FakeRewardedVideo video;
    std::vector<VideoResult> results;
    auto record = [&results](VideoResult r) { results.push_back(r); };
    EXPECT_FALSE(video.IsReady("rewardedVideo"));
    // The outcome is fixed at the moment of the show. The answer set on the next line comes before
    // the poll, yet this show still reports FAILED.
    video.Show("rewardedVideo", record); // nothing ready: fails
    video.SetAnswer(VideoResult::FINISHED);
    EXPECT_TRUE(video.IsReady("rewardedVideo"));
    video.Show("continue", record);
    EXPECT_TRUE(results.empty());
    video.Poll();
    EXPECT_EQ(results, (std::vector<VideoResult>{VideoResult::FAILED, VideoResult::FINISHED}));
    // Placements are recorded for failed shows too.
    EXPECT_EQ(video.shows(), (std::vector<std::string>{"rewardedVideo", "continue"}));
    video.Poll();
    EXPECT_EQ(results.size(), 2u);
}

} // namespace
