// SPDX-License-Identifier: MIT
// What may come between a player and the next kick, through the headless driver: the back key while a
// video plays, a panel opened during a wind-up, and a skipped video's set-up meeting the next hold.
#include "e2e_support.h"

namespace {

using nlohmann::json;

// The script dumps three times: with the video up, after the back key, and once the game stands
// ready again. Its last output line is the verdict on one more kick, which shows that the key
// closed the video alone and left play going.
TEST(VideoBackKeyE2E, ClosesThePromptsVideoAsSkippedAndTheGameGoesOn) {
    e2e::DataDir dir;
    app::HeadlessOptions o;
    o.dataDir = dir.path();
    e2e::ScriptRun r = e2e::RunText(e2e::ScriptText("video_back_key.tbs"), o);
    ASSERT_EQ(r.exit, 0) << r.err;
    for (const json& line : r.lines) {
        EXPECT_FALSE(line.contains("quit")) << "the back key quit the game";
        EXPECT_FALSE(line.contains("found")) << line;
    }
    const auto d = r.dumps();
    // An ASSERT, since d[0] to d[2] are read below and a shorter list would be indexed past its
    // end.
    ASSERT_EQ(d.size(), 3u) << r.out;
    EXPECT_TRUE(d[0]["shown"]["sponsor"].get<bool>()) << "the video plays";
    EXPECT_FALSE(d[1]["shown"]["sponsor"].get<bool>()) << "the back key closed it";
    EXPECT_FALSE(d[1]["shown"]["continue"].get<bool>()) << "closed is skipped: no continue";
    EXPECT_EQ(d[1]["coins"], d[0]["coins"]);
    EXPECT_EQ(d[2]["state"], "IDLE");
    EXPECT_EQ(d[2]["texts"]["level"], "LEVEL");
    EXPECT_EQ(r.lines.back(), json({{"judged", true}})) << "the next kick is taken";
}

TEST(VideoBackKeyE2E, ClosesTheRewardButtonsVideoWithoutPayout) {
    app::HeadlessOptions o;
    // The video offer is due 90 s after the start.
    const std::string script = "pref Level 5\nonline yes\nbackground\nforeground\nvideo panel\nwait 90\n"
                               "press\nwait 1\nrelease\nuntil-judged\nclick btn_reward\nwait 1\ndump\n"
                               "key back\nwait 1\ndump\n";
    e2e::ScriptRun r = e2e::RunText(script, o);
    ASSERT_EQ(r.exit, 0) << r.err;
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 2u) << r.out;
    // Checked first because the click opens whatever offer the miss chose; with another type the
    // checks on the sponsor panel would say nothing about videos.
    EXPECT_EQ(d[0]["reward"]["type"], "WATCHVIDEO");
    EXPECT_TRUE(d[0]["shown"]["sponsor"].get<bool>());
    EXPECT_FALSE(d[1]["shown"]["sponsor"].get<bool>());
    EXPECT_FALSE(d[1]["shown"]["payout"].get<bool>());
    EXPECT_EQ(d[1]["coins"], d[0]["coins"]);
}

TEST(PanelDuringWindUpE2E, TheShopDoesNotLockTheNextKick) {
    e2e::ScriptRun r = e2e::RunText(e2e::ScriptText("shop_during_windup.tbs"), {});
    ASSERT_EQ(r.exit, 0) << r.err;
    // The two lines are the verdict of the one judged kick and the dump after it; a kick from the
    // wind-up under the shop would add to the attempts in the second.
    ASSERT_EQ(r.lines.size(), 2u) << r.out;
    EXPECT_EQ(r.lines[0], json({{"judged", true}}));
    EXPECT_EQ(r.lines[1]["attempts"], 1) << "the wind-up under the shop kicked nothing";
}

struct Panel {
    const char* name;
    // `before` is joined straight to "press", so it must be empty or end in a newline. `open` and
    // `close` must not end in one, as the script adds it; a close of two steps has a newline
    // between them.
    std::string before, open; // steps before the press; the step that opens the panel mid-wind-up
    // A JSON pointer, because not every panel sits under "shown": "/promo/open" reads
    // d["promo"]["open"].
    const char* shownKey;     // where the dump shows it open
    std::string close;
};
void PrintTo(const Panel& p, std::ostream* os) { *os << p.name; }

class PanelDuringWindUpE2E : public ::testing::TestWithParam<Panel> {};

TEST_P(PanelDuringWindUpE2E, EndsTheWindUpAndTheNextHoldKicks) {
    const Panel& p = GetParam();
    // The panel opens between press and release, so the release comes with the panel up. The
    // second press, three seconds after closing, is a complete hold of one second that must kick.
    const std::string script = p.before + "press\nwait 1\n" + p.open + "\nrelease\nframes 2\ndump\n" + p.close +
                               "\nwait 3\npress\nwait 1\nrelease\nuntil-judged 30\ndump\n";
    e2e::ScriptRun r = e2e::RunText(script, {});
    ASSERT_EQ(r.exit, 0) << r.err;
    for (const json& line : r.lines) EXPECT_FALSE(line.contains("found")) << line;
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 2u) << r.out;
    const nlohmann::json::json_pointer shown(p.shownKey);
    EXPECT_TRUE(d[0][shown].get<bool>()) << "the panel is open";
    EXPECT_EQ(d[0]["state"], "IDLE");
    EXPECT_DOUBLE_EQ(d[0]["kicker_angle"].get<double>(), 0) << "the kicker is back at rest";
    // The video rows have already kicked once in `before` and the others have not, so the count is
    // compared with the first dump instead of with 1.
    EXPECT_EQ(d[1]["attempts"], d[0]["attempts"].get<int>() + 1) << "only the later hold kicked";
    EXPECT_EQ(d[1]["state"], "RESULT");
}

// A miss at level 5 with the sponsor panel ready: the watch-video prompt stays up into the next hold.
const std::string kVideoOffered = "pref Level 5\nonline yes\nbackground\nforeground\nvideo panel\n"
                                  "press\nwait 1\nrelease\nuntil-judged\nwait 2.5\n";

// The video rows need a miss first, as that brings up the prompt and the button. RewardButton
// waits its 90 s ahead of that miss, since the offer is chosen when the miss happens.
INSTANTIATE_TEST_SUITE_P(
    Panels, PanelDuringWindUpE2E,
    ::testing::Values(Panel{"Shop", "", "click btn_shop", "/shown/shop", "click btn_back"},
                      Panel{"CrossPromotion", "", "click btn_promo", "/promo/open", "wait 0.5\nkey back"},
                      Panel{"Leaderboard", "", "click btn_leaderboard", "/shown/leaderboard", "click btn_close"},
                      Panel{"Achievements", "", "click btn_achievements", "/shown/achievements", "click btn_close"},
                      Panel{"Video", kVideoOffered, "click btn_watch_video", "/shown/sponsor", "click btn_video"},
                      // The video offer of the reward button is due 90 s after the start.
                      Panel{"RewardButton", "wait 90\n" + kVideoOffered, "click btn_reward", "/shown/sponsor",
                            "click btn_video"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SkippedVideoE2E, ItsSetUpDoesNotCutIntoAHoldBegunMeanwhile) {
    e2e::ScriptRun r = e2e::RunText(e2e::ScriptText("skipped_video_then_hold.tbs"), {});
    ASSERT_EQ(r.exit, 0) << r.err;
    for (const json& line : r.lines) EXPECT_FALSE(line.contains("found")) << line;
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 3u) << r.out;
    EXPECT_EQ(d[0]["state"], "CHARGING");
    EXPECT_FALSE(d[0]["shown"]["sponsor"].get<bool>());
    EXPECT_EQ(d[1]["state"], "CHARGING") << "still held 1.5 s on, past the skipped video's set-up";
    // The angle is 0 at rest and falls as the hold goes on, so a set-up cutting in would bring it
    // back up instead of 20 lower.
    EXPECT_LT(d[1]["kicker_angle"].get<double>(), d[0]["kicker_angle"].get<double>() - 20) << "still winding";
    EXPECT_EQ(d[2]["state"], "RESULT");
    EXPECT_EQ(d[2]["attempts"], d[1]["attempts"].get<int>() + 1);
    EXPECT_GT(d[2]["strength"].get<double>(), 1.0) << "the kick has the strength of the whole hold";
}

} // namespace
