// SPDX-License-Identifier: MIT
// What may come between a player and the next kick, through the headless driver: the back key while a
// video plays, a panel opened during a wind-up, and a skipped video's set-up meeting the next hold.
#include "e2e_support.h"

namespace {

using nlohmann::json;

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
    EXPECT_EQ(d[0]["reward"]["type"], "WATCHVIDEO");
    EXPECT_TRUE(d[0]["shown"]["sponsor"].get<bool>());
    EXPECT_FALSE(d[1]["shown"]["sponsor"].get<bool>());
    EXPECT_FALSE(d[1]["shown"]["payout"].get<bool>());
    EXPECT_EQ(d[1]["coins"], d[0]["coins"]);
}

} // namespace
