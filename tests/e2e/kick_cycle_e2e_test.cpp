// SPDX-License-Identifier: MIT
// Whole-game flows through the headless driver: defaults, kicks, verdicts, tries, quitting, replay.
#include <set>

#include "e2e_support.h"
#include "gameplay/game_scene.h"

namespace {

using e2e::ScriptRun;
using nlohmann::json;

// Runs share the one data folder held by the fixture, so what one run stores is there for the next
// run of the same test. GoogleTest builds a new fixture object for each test, so nothing stored
// carries over to another test.
class KickCycleE2E : public ::testing::Test {
protected:
    e2e::DataDir dir;
    // Options built from the same folder make a second run act as a second start of the same
    // installation. A test that needs a clean start has to bring its own DataDir.
    app::HeadlessOptions Options(uint64_t seed = 1) {
        app::HeadlessOptions o;
        o.dataDir = dir.path();
        o.seed = seed;
        return o;
    }
    ScriptRun Script(const std::string& name, uint64_t seed = 1) { return e2e::RunText(e2e::ScriptText(name), Options(seed)); }
};

// The stored values are printed by one start, changed by a second run and printed again by a
// third. The last check compares whole objects, so a key the test never names also fails it if the
// restart alters it.
TEST_F(KickCycleE2E, FirstStartWritesEveryDefaultAndASecondStartChangesNone) {
    ScriptRun first = Script("first_start.tbs");
    ASSERT_EQ(first.exit, 0) << first.err;
    ASSERT_EQ(first.lines.size(), 1u);
    const json& p = first.lines[0];
    // The fallback of -1 makes a missing key fail, where a fallback of 0 would let it pass as a
    // correct default.
    for (const char* key : {"Hit", "Mode", "currentBird", "currentPurchaseCount", "attempts", "achievement_onetries"})
        EXPECT_EQ(p.value(key, -1), 0) << key;
    // Only item 0 is owned at the start: i = 0 expects 1, and i = 1 to 19 expect 0. The balls
    // follow the same pattern with ten entries.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(p.value("birdbought" + std::to_string(i), -1), i == 0 ? 1 : 0) << i;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(p.value("ballbought" + std::to_string(i), -1), i == 0 ? 1 : 0) << i;
    EXPECT_EQ(p.value("Level", -1), 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p.value("Attempts" + std::to_string(i), -1), 0) << i;
    EXPECT_FALSE(p.contains("Attempts4")) << "one tries key per mode of the table";

    // Change stored values as play would; the next start must not put the defaults back.
    ScriptRun changed = e2e::RunText("pref Hit 12\npref birdbought3 1\npref Level 7\npref Attempts0 4\npref Mode 1\n", Options());
    ASSERT_EQ(changed.exit, 0) << changed.err;
    ScriptRun second = Script("first_start.tbs");
    ASSERT_EQ(second.exit, 0);
    // A copy, so that the five edits below, one for each pref step above, leave the first start's
    // values as they were.
    json expected = p;
    expected["Hit"] = 12;
    expected["birdbought3"] = 1;
    expected["Level"] = 7;
    expected["Attempts0"] = 4;
    expected["Mode"] = 1;
    EXPECT_EQ(second.lines[0], expected);
}

// The script prints the judged line first and then two dumps, one at the result and one after the
// next try is set up. A further run on the same folder then reads what reached storage.
TEST_F(KickCycleE2E, AKickIntoTheCupScores) {
    ScriptRun r = Script("score_first_kick.tbs");
    ASSERT_EQ(r.exit, 0) << r.err;
    ASSERT_EQ(r.lines[0], json({{"judged", true}}));
    auto d = r.dumps();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["state"], "RESULT");
    EXPECT_EQ(d[0]["texts"]["miss"], "KICK MASTER!") << "first try since the last score";
    EXPECT_EQ(d[0]["level"], 2);
    EXPECT_EQ(d[0]["texts"]["score"], "2");
    // The message text is filled in although its label stays hidden, so the text and its
    // visibility have to be checked apart.
    EXPECT_FALSE(d[0]["shown"]["miss"]);
    EXPECT_GT(d[0]["can"]["y"].get<double>(), 2.0) << "resting in the cup on the pole";
    // Two seconds later the next try is set up at the new level, and the level is stored.
    EXPECT_EQ(d[1]["state"], "IDLE");
    EXPECT_EQ(d[1]["level"], 2);
    // A run of its own holds nothing in memory from the kick, so the level 2 it prints can only
    // come from the data folder.
    ScriptRun prefs = e2e::RunText("prefs\n", Options());
    EXPECT_EQ(prefs.lines[0]["Level"], 2);
    EXPECT_EQ(prefs.lines[0]["Attempts0"], 0);
}

TEST_F(KickCycleE2E, AMissShowsAMissMessageAndSetsUpAgain) {
    ScriptRun r = Script("miss_short_kick.tbs");
    ASSERT_EQ(r.exit, 0) << r.err;
    auto d = r.dumps();
    ASSERT_EQ(d.size(), 2u);
    // The message may be one of seven, so the test checks membership and holds whichever of them
    // appears.
    static const std::set<std::string> kMisses{"Woops!", "Oh no!", "No!", "Argh!", "Nooo!", "Ow!", "Miss!"};
    EXPECT_TRUE(kMisses.count(d[0]["texts"]["miss"].get<std::string>())) << d[0]["texts"]["miss"];
    EXPECT_TRUE(d[0]["shown"]["miss"]);
    EXPECT_EQ(d[0]["level"], 1) << "a miss changes no level";
    EXPECT_LT(d[0]["can"]["x"].get<double>(), 5.0) << "fell short of the pole";
    EXPECT_EQ(d[1]["state"], "IDLE") << "set up again a second after the miss";
    EXPECT_FALSE(d[1]["shown"]["miss"]);
    EXPECT_NEAR(d[1]["can"]["x"].get<double>(), 0.85, 1e-3) << "back on the kicker";
}

TEST_F(KickCycleE2E, HoldsOfDifferentLengthsGiveDifferentKicks) {
    ScriptRun r = Script("holds.tbs");
    ASSERT_EQ(r.exit, 0) << r.err;
    auto d = r.dumps();
    ASSERT_EQ(d.size(), 2u);
    const double weak = d[0]["strength"], strong = d[1]["strength"];
    EXPECT_GT(weak, 0.5);
    // Only the relation between the two holds and the outer bounds are checked, so small changes
    // in tuning pass. The 1e-6 below leaves room for rounding at the upper bound.
    EXPECT_GT(strong, weak * 2);
    EXPECT_LT(strong, 6.8 + 1e-6);
    EXPECT_GT(d[1]["can"]["x"].get<double>(), d[0]["can"]["x"].get<double>() + 1.0) << "the longer hold flies further";
    EXPECT_GT(d[1]["can"]["vx"].get<double>(), d[0]["can"]["vx"].get<double>());
}

// Modes 0 and 3 show the tries text, while modes 1 and 2 leave it empty. The attempts value still
// reaches 3 in all four, so the mode decides what is shown and not whether the try is counted.
TEST_F(KickCycleE2E, TriesAreCountedOnlyInCountedModes) {
    struct Case {
        int mode;
        std::string first, third;
    } cases[] = {{0, "TRIES 1", "TRIES 3"}, {1, "", ""}, {2, "", ""}, {3, "TRIES 1", "TRIES 3"}};
    for (const Case& c : cases) {
        // A folder for each case keeps the mode and tries stored by one case out of the next.
        e2e::DataDir fresh;
        app::HeadlessOptions o;
        o.dataDir = fresh.path();
        // The mode is stored by a separate run because the scripted run has to start with it
        // already in place.
        ASSERT_EQ(e2e::RunText("pref Mode " + std::to_string(c.mode) + "\n", o).exit, 0);
        ScriptRun r = e2e::RunText(e2e::ScriptText("tries_counted.tbs"), o);
        ASSERT_EQ(r.exit, 0) << r.err;
        auto d = r.dumps();
        ASSERT_EQ(d.size(), 2u);
        EXPECT_EQ(d[0]["mode"], c.mode);
        EXPECT_EQ(d[0]["texts"]["tries"], c.first) << "mode " << c.mode;
        EXPECT_EQ(d[1]["texts"]["tries"], c.third) << "mode " << c.mode;
        EXPECT_EQ(d[1]["attempts"], 3);
    }
}

TEST_F(KickCycleE2E, TheBackKeyQuits) {
    ScriptRun r = Script("back_quits.tbs");
    EXPECT_EQ(r.exit, 0);
    ASSERT_EQ(r.lines.size(), 1u) << "nothing runs after the quit";
    EXPECT_EQ(r.lines[0], json({{"quit", true}}));
}

// Each run gets an empty folder, since a second run in the first one's folder would start from the
// values stored there. Both options keep the same default seed, and the appended log step puts its
// output under the comparison too.
TEST_F(KickCycleE2E, TheSameScriptAndSeedReplayByteForByte) {
    const std::string script = e2e::ScriptText("holds.tbs") + "log\n";
    e2e::DataDir a, b;
    app::HeadlessOptions oa, ob;
    oa.dataDir = a.path();
    ob.dataDir = b.path();
    ScriptRun first = e2e::RunText(script, oa), second = e2e::RunText(script, ob);
    EXPECT_EQ(first.out, second.out);
    // Two runs that printed nothing would also compare equal, so empty output is ruled out.
    EXPECT_FALSE(first.out.empty());
}

// The scripts cover a word in place of a number, an unknown step, a negative count, a missing
// value and a surplus argument. Each must end with exit code 2 and an error naming a script line.
TEST_F(KickCycleE2E, AMalformedStepStopsTheRunNamingTheLine) {
    const char* bad[] = {"dump\nwait soon\n", "jump\n", "frames -3\n", "pref Hit\n", "until-judged 1 2\n"};
    for (const char* script : bad) {
        ScriptRun r = e2e::RunText(script, Options());
        EXPECT_EQ(r.exit, 2) << script;
        EXPECT_NE(r.err.find("script line "), std::string::npos) << r.err;
    }
    ScriptRun r = e2e::RunText("dump\n\n# a comment\nwait soon\n", Options());
    EXPECT_NE(r.err.find("script line 4"), std::string::npos) << r.err;
}

} // namespace
