// SPDX-License-Identifier: MIT
// The continue through the headless driver: the watch-video prompt after a miss, a watched video
// continuing the level, and a skipped one setting it up again.
#include "e2e_support.h"

namespace {

using e2e::ScriptRun;
using nlohmann::json;

// Follows a miss to each outcome of the watch-video prompt: watched, skipped, or not offered since
// no video is ready. The watched case runs a stored script and reads three dumps in order: the
// prompt, the continued level in its START state, and the level idle again with its number kept.
TEST(ContinueE2E, AWatchedVideoContinuesTheLevelWithItsScore) {
    e2e::DataDir dir;
    app::HeadlessOptions o;
    o.dataDir = dir.path();
    ScriptRun r = e2e::RunText(e2e::ScriptText("continue_after_video.tbs"), o);
    ASSERT_EQ(r.exit, 0) << r.err;
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 3u) << r.out;
    EXPECT_TRUE(d[0]["shown"]["miss"].get<bool>());
    EXPECT_TRUE(d[0]["shown"]["watch_video"].get<bool>()) << "offered after the miss at level 3";
    EXPECT_EQ(d[1]["texts"]["level"], "Continue");
    EXPECT_EQ(d[1]["texts"]["score"], "3");
    EXPECT_TRUE(d[1]["shown"]["continue"].get<bool>());
    EXPECT_TRUE(d[1]["shown"]["tutorial"].get<bool>());
    EXPECT_FALSE(d[1]["shown"]["watch_video"].get<bool>());
    EXPECT_TRUE(d[0]["shown"]["miss_text"].get<bool>());
    EXPECT_FALSE(d[1]["shown"]["miss_text"].get<bool>()) << "the miss's words leave with its banner";
    EXPECT_EQ(d[1]["play_state"], "START");
    EXPECT_EQ(d[2]["state"], "IDLE");
    EXPECT_EQ(d[2]["level"], 3);
}

TEST(ContinueE2E, ASkippedVideoSetsTheLevelUpAgainWithoutTheCaption) {
    app::HeadlessOptions o;
    // The wait after judging gives the prompt time to appear before the click.
    const std::string script = "pref Level 4\nvideo skipped\npress\nwait 1\nrelease\nuntil-judged\nwait 1.2\n"
                               "click btn_watch_video\nframes 2\ndump\nwait 1\ndump\n";
    ScriptRun r = e2e::RunText(script, o);
    ASSERT_EQ(r.exit, 0) << r.err;
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 2u) << r.out;
    // A click that finds no button still leaves exit 0 and answers with found false, so without
    // this check the dumps could pass with the prompt never opened.
    for (const json& line : r.lines) EXPECT_FALSE(line.contains("found")) << "the prompt was there to click";
    EXPECT_FALSE(d[0]["shown"]["continue"].get<bool>());
    EXPECT_FALSE(d[0]["shown"]["watch_video"].get<bool>());
    EXPECT_EQ(d[1]["state"], "IDLE");
    EXPECT_EQ(d[1]["texts"]["level"], "LEVEL");
}

TEST(ContinueE2E, NoVideoReadyMeansNoOffer) {
    app::HeadlessOptions o;
    // No video step is given, and the waits match the skipped case, so the button is absent and
    // not merely late.
    ScriptRun r = e2e::RunText("pref Level 5\npress\nwait 1\nrelease\nuntil-judged\nwait 1.2\nclick btn_watch_video\n", o);
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.lines.back(), json({{"click", "btn_watch_video"}, {"found", false}}));
}

} // namespace
