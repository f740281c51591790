// SPDX-License-Identifier: MIT
// The reward button end to end: a miss offers a video; watched it pays, skipped or closed it does not.
#include "app/command_line.h"
#include "e2e_support.h"

namespace {

using nlohmann::json;

// Googletest builds a new fixture object for each test, so each starts with its own `dir`, and
// coins paid in one case cannot change the balance another one reads.
class RewardsE2E : public ::testing::Test {
protected:
    e2e::DataDir dir;
    // Runs a stored script in a session on this test's folder. Scene, screen size and consent keep
    // their defaults, so the script itself has to bring the offer about.
    e2e::ScriptRun Script(const std::string& name) {
        app::HeadlessOptions o;
        o.dataDir = dir.path();
        return e2e::RunText(e2e::ScriptText(name), o);
    }
    // Checks what the offer says, not whether it is on screen: callers test visibility themselves.
    // The 25 in the caption is the amount the watched case expects in the balance.
    static void ExpectVideoOffer(const json& d) {
        EXPECT_EQ(d["reward"]["type"], "WATCHVIDEO");
        EXPECT_EQ(d["reward"]["caption"], "EARN +25");
        EXPECT_EQ(d["reward"]["sub_caption"], "WATCH A VIDEO");
    }
};

struct VideoScript {
    const char* name;
    const char* script;
    // The balance in the second dump. It also decides whether a payout must show: 25 requires one,
    // 0 forbids it.
    int coinsAfter;
};
// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// type.
void PrintTo(const VideoScript& c, std::ostream* os) { *os << c.name; }

// Takes the parameter through WithParamInterface because RewardsE2E already derives from Test;
// TestWithParam would add a second Test base and make its members ambiguous.
class RewardVideoE2E : public RewardsE2E, public ::testing::WithParamInterface<VideoScript> {};

TEST_P(RewardVideoE2E, AMissOffersTheVideoAndOnlyAWatchedOnePays) {
    const VideoScript& c = GetParam();
    e2e::ScriptRun run = Script(c.script);
    ASSERT_EQ(run.exit, 0) << run.err;
    const auto dumps = run.dumps();
    // The script has to dump exactly twice, with the offer up and after the button was pressed.
    // The assertion stops the test before a missing dump is indexed.
    ASSERT_EQ(dumps.size(), 2u) << run.out;
    const json& offered = dumps[0];
    EXPECT_EQ(offered["state"], "RESULT");
    EXPECT_TRUE(offered["online"]);
    ExpectVideoOffer(offered);
    EXPECT_TRUE(offered["reward"]["visible"]);
    EXPECT_TRUE(offered["shown"]["reward_button"]);
    // A start from 0 makes `coinsAfter` the amount paid as well as the balance.
    EXPECT_EQ(offered["coins"], 0);
    const json& after = dumps[1];
    EXPECT_FALSE(after["shown"]["reward_button"]) << "the press hides the button";
    EXPECT_EQ(after["coins"], c.coinsAfter);
    EXPECT_EQ(after["shown"]["payout"], c.coinsAfter > 0);
    EXPECT_FALSE(after["shown"]["no_internet"]);
    EXPECT_FALSE(after["shown"]["sponsor"]);
    EXPECT_EQ(after["opened"], json::array()) << "a video opens no page";
}

INSTANTIATE_TEST_SUITE_P(Scripts, RewardVideoE2E,
                         ::testing::Values(VideoScript{"watched", "reward_video_watched.tbs", 25},
                                           VideoScript{"skipped", "reward_video_skipped.tbs", 0}),
                         [](const auto& param) { return std::string(param.param.name); });

// The first dump has the panel open and the button gone, the second has the panel closed. Both the
// balance and the payout notice are checked, so neither can appear without the other going
// unnoticed.
TEST_F(RewardsE2E, TheSponsorPanelClosedEarlyPaysNothing) {
    e2e::ScriptRun run = Script("reward_sponsor_panel.tbs");
    ASSERT_EQ(run.exit, 0) << run.err;
    const auto dumps = run.dumps();
    ASSERT_EQ(dumps.size(), 2u) << run.out;
    EXPECT_TRUE(dumps[0]["shown"]["sponsor"]);
    EXPECT_FALSE(dumps[0]["shown"]["reward_button"]);
    EXPECT_FALSE(dumps[1]["shown"]["sponsor"]);
    EXPECT_EQ(dumps[1]["coins"], 0);
    EXPECT_FALSE(dumps[1]["shown"]["payout"]);
}

TEST_F(RewardsE2E, PressedThroughThePointerDuringItsBounceTheButtonActs) {
    e2e::ScriptRun run = Script("reward_button_tapped.tbs");
    ASSERT_EQ(run.exit, 0) << run.err;
    const auto dumps = run.dumps();
    ASSERT_EQ(dumps.size(), 2u) << run.out;
    EXPECT_FALSE(dumps[0]["shown"]["reward_button"]) << "the press hides the button";
    EXPECT_TRUE(dumps[0]["shown"]["sponsor"]) << "the video offer runs";
    EXPECT_EQ(dumps[0]["attempts"], 1) << "the press did not reach the play control";
    EXPECT_FALSE(dumps[1]["shown"]["sponsor"]) << "its close control, tapped, closes it";
    EXPECT_EQ(dumps[1]["coins"], 0);
    // A tap on a name that is not there answers found false and leaves the exit code at 0. The
    // script must keep that tap as its last printing step.
    EXPECT_EQ(run.lines.back(), (json{{"tap", "no_such_button"}, {"found", false}}));
}

/// Where a hold starts after a miss at level 4, the offers up: the screen's size and the point of it.
struct HoldAt {
    const char* name;
    const char* screen;
    // Spliced into the script as text, x before y: "0.5 0.69" on 540x960 is the point 270, 662.4.
    const char* point; // fractions of the play control (the whole screen)
};
void PrintTo(const HoldAt& c, std::ostream* os) { *os << c.name; }

class HoldAfterMissE2E : public ::testing::TestWithParam<HoldAt> {};

TEST_P(HoldAfterMissE2E, AHoldInThePlayAreaKicksWhateverIsOffered) {
    const HoldAt& c = GetParam();
    std::string script = e2e::ScriptText("hold_after_miss_kicks.tbs");
    const std::string at = "PlayControl 0.5 0.69";
    // Only the first match is replaced, and the script must hold `at` letter for letter: with no
    // match, replace throws std::out_of_range. For the tall screen the step becomes "PlayControl
    // 0.5 0.66".
    script.replace(script.find(at), at.size(), std::string("PlayControl ") + c.point);
    e2e::DataDir dir;
    app::HeadlessOptions o;
    o.dataDir = dir.path();
    ASSERT_EQ(app::ParseScreenSize(c.screen, o.screenWidth, o.screenHeight), "");
    e2e::ScriptRun run = e2e::RunText(script, o);
    ASSERT_EQ(run.exit, 0) << run.err;
    const auto d = run.dumps();
    ASSERT_EQ(d.size(), 3u) << run.out;
    // The three dumps are taken with the offers up, during the hold and after the release.
    EXPECT_TRUE(d[0]["shown"]["reward_button"]);
    EXPECT_TRUE(d[0]["shown"]["watch_video"]);
    EXPECT_EQ(d[0]["state"], "IDLE");
    EXPECT_EQ(d[1]["state"], "CHARGING") << "the hold winds the kicker up";
    EXPECT_FALSE(d[1]["shown"]["sponsor"]);
    EXPECT_FALSE(d[1]["shown"]["continue"]) << "no video started";
    // The miss that brought the offers is the first attempt, the released hold the second.
    EXPECT_EQ(d[2]["attempts"], 2) << "the release kicked";
    // The judged answer is read by its place, last but one, so another printing step at the end of
    // the script would shift it.
    EXPECT_EQ(run.lines[run.lines.size() - 2], (json{{"judged", true}}));
    EXPECT_EQ(d[2]["opened"], json::array());
}

INSTANTIATE_TEST_SUITE_P(
    Points, HoldAfterMissE2E,
    ::testing::Values(HoldAt{"WhereTheRibbonLayOverTheCup", "540x960", "0.5 0.69"},
                      HoldAt{"WhereTheRewardButtonLayOverTheTutorial", "540x960", "0.5 0.586"},
                      HoldAt{"WhereTheRibbonLayOnATallScreen", "1080x2340", "0.5 0.66"},
                      HoldAt{"OverTheTutorialInLandscape", "1270x500", "0.5 0.58"}),
    [](const auto& param) { return std::string(param.param.name); });

// The malformed second step ends the run with exit 2, yet the dump printed before it is still
// there to be read.
TEST_F(RewardsE2E, HeadlessStartsOfflineWithNoVideoAndNothingOpened) {
    e2e::ScriptRun run = e2e::RunText("dump\nvideo maybe\n", {});
    EXPECT_EQ(run.exit, 2) << "an unknown answer is a malformed step";
    const auto dumps = run.dumps();
    ASSERT_EQ(dumps.size(), 1u);
    const json& d = dumps[0];
    EXPECT_FALSE(d["online"]);
    EXPECT_EQ(d["reward"]["type"], nullptr);
    EXPECT_FALSE(d["reward"]["visible"]);
    EXPECT_EQ(d["opened"], json::array());
    for (const char* key : {"reward_button", "payout", "sponsor"})
        EXPECT_FALSE(d["shown"][key]) << key;
}

} // namespace
