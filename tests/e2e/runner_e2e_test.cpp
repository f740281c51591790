// SPDX-License-Identifier: MIT
// The runner scene through the headless driver: a strike, a headshot, an escape, the way in from the
// kick game's menu and the back key out, and what the dump shows of the bird, the runners and droppings.
#include "content/scenes.h"
#include "e2e_support.h"

namespace {

using e2e::ScriptRun;
using nlohmann::json;

// The runner scene is the default starting point here. The data folder is shared by the runs of
// one test, which lets a test play the runner scene and then look at the stored values from the
// kick game.
class RunnerE2E : public ::testing::Test {
protected:
    e2e::DataDir dir;
    ScriptRun Script(const std::string& name, bool runner = true) {
        app::HeadlessOptions o;
        o.dataDir = dir.path();
        // When the flag is false the scene option keeps its own default, so the run begins in the
        // kick game.
        if (runner) o.scene = "runner";
        return e2e::RunText(e2e::ScriptText(name), o);
    }
    // Counts the runners whose alive flag is false, as each negated flag adds 0 or 1: flags of
    // true, false and true give 1. Every entry needs a boolean there, since get<bool> throws on
    // another type.
    static int Downed(const json& dump) {
        int n = 0;
        for (const auto& e : dump["enemies"]) n += !e["alive"].get<bool>();
        return n;
    }
};

// One hit gives one point and one coin. The score is read from the dump, and the coin is looked up
// again in storage by a second run.
TEST_F(RunnerE2E, ADroppingOnARunnerDownsItForAPointAndACoin) {
    ScriptRun r = Script("runner_strike.tbs");
    ASSERT_EQ(r.exit, 0) << r.err;
    auto d = r.dumps();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]["score"], 1);
    EXPECT_EQ(d[0]["coins"], 1) << "the coin balance is the kick game's";
    EXPECT_EQ(d[0]["play_state"], "IDLE");
    EXPECT_EQ(Downed(d[0]), 1);
    EXPECT_FALSE(d[0]["shown"]["headshot"]);
    EXPECT_GE(d[0]["droppings"], 1) << "the dropping rides on the falling runner";
    for (const char* key : {"x", "y", "state", "direction"}) EXPECT_TRUE(d[0]["bird"].contains(key)) << key;
    // The loop only asks for the keys, so it checks the shape of each runner's entry whatever its
    // position or variant.
    for (const auto& e : d[0]["enemies"])
        for (const char* key : {"x", "y", "variant", "alive", "chant"}) EXPECT_TRUE(e.contains(key)) << key;
    EXPECT_FALSE(d[0]["enemies"][0]["chant"].get<std::string>().empty());
    // The lambda is called on the spot to build options with this folder but no scene. The run
    // starts outside the runner scene, so the coin found under Hit shows that both games share one
    // balance.
    ScriptRun prefs = e2e::RunText("prefs\n", [&] {
        app::HeadlessOptions o;
        o.dataDir = dir.path();
        return o;
    }());
    EXPECT_EQ(prefs.lines[0]["Hit"], 1);
    EXPECT_EQ(prefs.lines[0]["RunnerLevel"], 1);
    EXPECT_EQ(prefs.lines[0]["Level"], 1) << "the kick game's level is its own (its default)";
}

// The dive is worth 2 points, against 1 for the dropping in the test above. The first dump catches
// the banner during the climb, the second after it has gone.
TEST_F(RunnerE2E, ADiveFromBehindNearTheMiddleIsAHeadshot) {
    ScriptRun r = Script("runner_headshot.tbs");
    ASSERT_EQ(r.exit, 0) << r.err;
    auto d = r.dumps();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["score"], 2);
    EXPECT_TRUE(d[0]["shown"]["headshot"]);
    EXPECT_EQ(d[0]["bird"]["state"], "SWOOPUP") << "climbing back after the strike";
    EXPECT_EQ(Downed(d[0]), 0) << "a dive scores; only droppings down a runner";
    EXPECT_FALSE(d[1]["shown"]["headshot"]) << "the banner goes after its pulse";
}

// The three dumps show the result of the escape, the fresh attempt and the scene after the back
// key. The new attempt must hold no runners or droppings left from the old one.
TEST_F(RunnerE2E, ARunnerThatGetsPastTheSideEndsTheAttemptAndTheBackKeyReturnsToTheKickGame) {
    ScriptRun r = Script("runner_escape.tbs");
    ASSERT_EQ(r.exit, 0) << r.err;
    auto d = r.dumps();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0]["play_state"], "RESULTS");
    EXPECT_TRUE(d[0]["shown"]["miss"]);
    EXPECT_EQ(d[0]["bird"]["state"], "DIE");
    EXPECT_FALSE(d[0]["texts"]["miss"].get<std::string>().empty());
    EXPECT_EQ(d[1]["play_state"], "START") << "a new attempt after the miss";
    EXPECT_TRUE(d[1]["enemies"].empty());
    EXPECT_EQ(d[1]["droppings"], 0);
    EXPECT_EQ(d[1]["bird"]["state"], "POOPRUN") << "hovering until the next tap";
    // The scene is recognised by its keys: a kick game dump has a can, and a runner dump has
    // enemies.
    EXPECT_TRUE(d[2].contains("can")) << "back in the kick game";
    EXPECT_FALSE(d[2].contains("enemies"));
}

// Passing false starts the run in the kick game, so the enemies key in the only dump shows that
// the button changed the scene.
TEST_F(RunnerE2E, TheMenuButtonOpensTheRunnerScene) {
    ScriptRun r = Script("runner_from_menu.tbs", false);
    ASSERT_EQ(r.exit, 0) << r.err;
    auto d = r.dumps();
    ASSERT_EQ(d.size(), 1u) << r.out;
    EXPECT_TRUE(d[0].contains("enemies"));
    EXPECT_EQ(d[0]["play_state"], "START");
    EXPECT_TRUE(d[0]["shown"]["tutorial"]);
}

} // namespace
