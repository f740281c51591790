// SPDX-License-Identifier: MIT
// The bottle scene through the headless driver: a landing that scores, a throw into the water, the
// scene's name in the dump and the --scene choice.
#include "e2e_support.h"

namespace {

using e2e::ScriptRun;
using nlohmann::json;

// Plays throws and scene changes through the headless driver and checks the state dumps by their
// position in the script. Each test gets a fresh fixture and so a data folder of its own, which
// keeps what one run stores there out of the next. Script() runs a stored .tbs file, in the bottle
// scene unless told otherwise; the tests of the scene choice and the menu pass their steps inline.
class BottleE2E : public ::testing::Test {
protected:
    e2e::DataDir dir;
    ScriptRun Script(const std::string& name, const std::string& scene = "bottle") {
        app::HeadlessOptions o;
        o.dataDir = dir.path();
        o.scene = scene;
        return e2e::RunText(e2e::ScriptText(name), o);
    }
};

TEST_F(BottleE2E, ABottleThatLandsUprightScoresAndTheNextTryMovesOnAPlatform) {
    ScriptRun r = Script("bottle_landing.tbs");
    ASSERT_EQ(r.exit, 0) << r.err;
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0]["scene"], "bottle");
    EXPECT_EQ(d[0]["bottle"]["phase"], 0);
    // JSON objects compare by content, so the order of keys is free but an extra or missing field
    // fails.
    EXPECT_EQ(d[0]["platforms"], json::parse(R"([{"number":0,"x":0.0,"y":0.0,"move":"STATIC"},
                                                   {"number":1,"x":4.0,"y":-0.8,"move":"STATIC"}])"));
    ASSERT_TRUE(d[0]["bottle_coin"].is_object()) << "a coin hangs on the way on level 0";
    EXPECT_GT(d[0]["bottle_coin"]["y"].get<double>(), d[0]["bottle"]["y"].get<double>());
    EXPECT_TRUE(d[1]["bottle_coin"].is_null()) << "picked up in flight";
    // lines holds every answer and dumps() only the states, so the judged answer between the first
    // two dumps sits at index 1.
    EXPECT_EQ(r.lines[1], json({{"judged", true}}));
    EXPECT_EQ(d[1]["level"], 1);
    EXPECT_EQ(d[1]["coins"], 2) << "the landing's coin and the one hung on the way";
    EXPECT_EQ(d[1]["texts"]["miss"], "PERFECT FLIP!") << "the bottle's own words";
    // An angle past 180 is measured from 360: 350 gives 10 and passes, 200 gives 160 and fails.
    EXPECT_LT(std::abs(d[1]["bottle"]["angle"].get<double>() - (d[1]["bottle"]["angle"].get<double>() > 180 ? 360 : 0)),
              20) << "upright";
    EXPECT_EQ(d[2]["state"], "IDLE");
    // The platform landed on, number 1, is now the first of the pair, and the bottle must stand at
    // its x wherever that is.
    EXPECT_EQ(d[2]["platforms"][0]["number"], 1);
    EXPECT_EQ(d[2]["platforms"][1]["number"], 2);
    EXPECT_DOUBLE_EQ(d[2]["bottle"]["x"].get<double>(), d[2]["platforms"][0]["x"].get<double>());
}

TEST_F(BottleE2E, AThrowIntoTheWaterIsAMissAndTheBottleIsHeldAgain) {
    ScriptRun r = Script("bottle_miss.tbs");
    ASSERT_EQ(r.exit, 0) << r.err;
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["state"], "RESULT");
    EXPECT_EQ(d[0]["level"], 0);
    EXPECT_TRUE(d[0]["shown"]["miss"].get<bool>());
    EXPECT_EQ(d[0]["bottle"]["phase"], 3) << "in the water";
    EXPECT_EQ(d[1]["state"], "IDLE");
    // The whole object is compared, so any turn left over from the throw would fail here.
    EXPECT_EQ(d[1]["bottle"], json::parse(R"({"x":0.0,"y":0.85,"angle":0.0,"omega":0.0,"phase":0})"));
    EXPECT_EQ(d[1]["texts"]["tries"], "TRIES 1");
}

TEST_F(BottleE2E, TheKickGameIsTheDefaultAndAnUnknownSceneIsRefused) {
    app::HeadlessOptions o;
    ScriptRun kick = e2e::RunText("dump\n", o);
    ASSERT_EQ(kick.exit, 0);
    EXPECT_EQ(kick.dumps()[0]["scene"], "kick");
    EXPECT_FALSE(kick.dumps()[0].contains("bottle"));
    EXPECT_FALSE(kick.dumps()[0]["shown"]["continue"].get<bool>());
    o.scene = "runner-of-nowhere";
    ScriptRun bad = e2e::RunText("dump\n", o);
    EXPECT_EQ(bad.exit, 2);
    EXPECT_NE(bad.err.find("--scene"), std::string::npos);
}

TEST_F(BottleE2E, TheMenuButtonOpensTheBottleSceneAndTheBackKeyReturns) {
    app::HeadlessOptions o;
    o.dataDir = dir.path();
    ScriptRun r = e2e::RunText(
        "click btn_style_bottle\nframes 2\ndump\nkey back\nframes 2\ndump\nclick btn_style_bottle\nframes 2\ndump\n", o);
    ASSERT_EQ(r.exit, 0) << r.err;
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 3u) << r.out;
    EXPECT_EQ(d[0]["scene"], "bottle");
    EXPECT_EQ(d[0]["platforms"].size(), 2u);
    EXPECT_EQ(d[1]["scene"], "kick");
    // The bottle entry has to go with its scene; one still here would mean its state outlived the
    // return.
    EXPECT_FALSE(d[1].contains("bottle"));
    EXPECT_EQ(d[2]["platforms"], d[0]["platforms"]) << "a second visit lays the platforms out again";
}

} // namespace
