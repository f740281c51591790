// SPDX-License-Identifier: MIT
// The other play styles are whole games: the consent, the game service with its boards and the
// reminders whatever scene the game starts in or goes to.
#include <map>

#include "e2e_support.h"

namespace {

using e2e::ScriptRun;
using nlohmann::json;

// The parameter is the scene's name, which also forms the board's id and is compared with the
// scene in the dumps.
class StylesE2E : public ::testing::TestWithParam<const char*> {
protected:
    // Runs within one test share this folder, so what one run saves the next one finds; the
    // consent test depends on it.
    e2e::DataDir dir;
    app::HeadlessOptions Options(const std::string& scene, bool privacy = false) {
        app::HeadlessOptions o;
        o.dataDir = dir.path();
        o.scene = scene;
        o.privacy = privacy;
        return o;
    }
    // Copies the printed objects that have `key`, in the order printed, so a caller can take the
    // first as before and the second as after.
    static std::vector<json> Where(const ScriptRun& r, const char* key) {
        std::vector<json> out;
        for (const auto& l : r.lines)
            if (l.is_object() && l.contains(key)) out.push_back(l);
        return out;
    }
    // The log and the bridge calls are both printed as bare arrays with nothing to name them.
    // Callers tell them apart by position: in the services script the log comes first and the
    // bridge calls last.
    static std::vector<json> Arrays(const ScriptRun& r) {
        std::vector<json> out;
        for (const auto& l : r.lines)
            if (l.is_array()) out.push_back(l);
        return out;
    }
    /// The reminders a `bridge` array schedules: [delay, text] each.
    static std::vector<std::pair<int, std::string>> Reminders(const json& calls) {
        std::vector<std::pair<int, std::string>> out;
        // Calls to other methods are passed over and the order is kept, so comparing two results
        // also compares the order of scheduling.
        for (const auto& c : calls)
            if (c["method"] == "SetNotification") out.emplace_back(c["args"][1].get<int>(), c["args"][3].get<std::string>());
        return out;
    }
};

TEST_P(StylesE2E, AFirstStartInTheStyleAsksForConsentFirst) {
    ScriptRun r = e2e::RunText(e2e::ScriptText("style_consent.tbs"), Options(GetParam(), true));
    ASSERT_EQ(r.exit, 0) << r.err;
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["scene"], GetParam());
    EXPECT_TRUE(d[0]["shown"]["privacy"]);
    EXPECT_FALSE(d[1]["shown"]["privacy"]);
    // The default of 0 turns an absent key into a plain mismatch with 1.
    EXPECT_EQ(r.lines.back().value("PrivacyOk", 0), 1);

    // This second start again asks for the consent screen, in another scene but on the same
    // folder. Only the answer saved by the first run keeps the screen away; a new folder would
    // lose it.
    ScriptRun kick = e2e::RunText("dump\n", Options("kick", true));
    EXPECT_FALSE(kick.dumps().at(0)["shown"]["privacy"]) << "asked once, in whichever style";
}

TEST_P(StylesE2E, TheServiceKnowsEveryStylesBoardsAndTheStylePostsToItsOwn) {
    const std::string style = GetParam();
    ScriptRun r = e2e::RunText(e2e::ScriptText("style_services.tbs"), Options(style));
    ASSERT_EQ(r.exit, 0) << r.err;
    // Two service reports are expected: index 0 gives the boards and achievements known, index 1
    // the posts once the attempt has ended.
    const auto services = Where(r, "signed_in");
    ASSERT_EQ(services.size(), 2u);
    EXPECT_TRUE(services[0]["signed_in"]);
    json boards = json::array();
    // nlohmann::json keeps object keys sorted, so the expected ids have to be listed
    // alphabetically.
    for (const auto& [id, board] : services[0]["boards"].items()) boards.push_back(id);
    EXPECT_EQ(boards, json({"lb_bottle", "lb_classic", "lb_endless", "lb_endless_quick", "lb_quick", "lb_runner"}));
    EXPECT_EQ(services[0]["achievements"].size(), 8u);
    // "bottle" gives "lb_bottle" and "runner" gives "lb_runner".
    const std::string own = "lb_" + style;
    ASSERT_FALSE(services[1]["boards"][own]["posts"].empty()) << "the attempt's end posts the style's level";
    for (const char* kick : {"lb_classic", "lb_quick"}) EXPECT_TRUE(services[1]["boards"][kick]["posts"].empty()) << kick;
    const std::string log = Arrays(r).at(0).dump();
    EXPECT_EQ(log.find("no leaderboard"), std::string::npos) << log;
    EXPECT_EQ(log.find("score submission failed"), std::string::npos) << log;
    // The reminders are the kick game's, with their texts and delays.
    ScriptRun kick = e2e::RunText("background\nframes 2\nbridge\n", Options("kick"));
    const auto reminders = Reminders(Arrays(r).back());
    // The count is checked apart from the comparison below, since two empty lists would be equal
    // too.
    EXPECT_EQ(reminders.size(), 7u);
    EXPECT_EQ(reminders, Reminders(kick.lines.back()));
}

// The kick game is not a case here because it is the reference the other styles' reminders are
// compared with.
INSTANTIATE_TEST_SUITE_P(Styles, StylesE2E, ::testing::Values("bottle", "runner"));

TEST(StylesReminders, GoingToTheBackgroundFromTheBottleSchedulesTheSevenReminders) {
    e2e::DataDir dir;
    app::HeadlessOptions o;
    o.dataDir = dir.path();
    ScriptRun r = e2e::RunText(e2e::ScriptText("reminders_from_bottle.tbs"), o);
    ASSERT_EQ(r.exit, 0) << r.err;
    std::vector<int> delays;
    // The script's last printed line must be the array of bridge calls. Delays are gathered as
    // scheduled, not sorted, so the comparison fixes their order too.
    for (const auto& c : r.lines.back())
        if (c["method"] == "SetNotification") {
            delays.push_back(c["args"][1].get<int>());
            EXPECT_FALSE(c["args"][3].get<std::string>().empty()) << c.dump();
        }
    // 120 minutes, then the content's 10 minutes times 1, 4, 12, 20, 28 and 34.
    EXPECT_EQ(delays, (std::vector<int>{1200000, 600000, 2400000, 7200000, 12000000, 16800000, 20400000}));
}

} // namespace

namespace {

// ---------------------------------------------------------------- visits in any order

/// What a visit to a style shows, kept from its dumps, to be compared with a fresh start's.
json Seen(const std::string& style, const std::vector<json>& d) {
    // The can's height is reduced to a yes or no, so small differences in where it rests do not
    // count: 2.4 and 2.6 both give true, 2.0 gives false.
    if (style == "kick")
        return {{"state", d[0]["state"]},         {"level", d[0]["level"]},
                {"score", d[0]["texts"]["score"]}, {"miss", d[0]["shown"]["miss"]},
                {"can_in_cup", d[0]["can"]["y"].get<double>() > 2.0}};
    // The first dump supplies the layout before the throw's result, the second the result, so `d`
    // must hold two entries.
    if (style == "bottle")
        return {{"platforms", d[0]["platforms"]}, {"bottle", d[0]["bottle"]},      {"state", d[1]["state"]},
                {"level", d[1]["level"]},         {"miss", d[1]["shown"]["miss"]}, {"phase", d[1]["bottle"]["phase"]}};
    // Enemies are compared by number alone, not by their details.
    return {{"droppings", d[0]["droppings"]}, {"enemies", d[0]["enemies"].size()},
            {"play_state", d[0]["play_state"]}, {"bird", d[0]["bird"]["state"]}};
}

// Must agree with the dumps each visit script prints and with the indices `Seen` reads. A wrong
// count would shift the slices of all later visits.
size_t DumpsOf(const std::string& style) { return style == "bottle" ? 2 : 1; }

struct VisitOrder {
    const char* name;
    // Neighbours must alternate between the kick game and another style, because the test moves
    // only by the buttons that join those two.
    std::vector<std::string> visits; // the first is the scene the game starts in
};
// A failure names the order of the visits, not their bytes.
void PrintTo(const VisitOrder& order, std::ostream* os) {
    *os << order.name << ":";
    for (const std::string& v : order.visits) *os << " " << v;
}

class StyleVisitsE2E : public ::testing::TestWithParam<VisitOrder> {};

// Each style is first played alone in a new folder to record what it shows. Then all visits run as
// one script in one session, and each visit's slice of the dumps is compared with that record, so
// state left over from an earlier visit shows up as a difference.
TEST_P(StyleVisitsE2E, EveryVisitPlaysAsAFreshStartDoes) {
    std::map<std::string, json> expected;
    for (const char* style : {"kick", "bottle", "runner"}) {
        e2e::DataDir dir;
        app::HeadlessOptions o;
        o.dataDir = dir.path();
        o.scene = style;
        ScriptRun r = e2e::RunText(e2e::ScriptText(std::string("visit_") + style + ".tbs"), o);
        ASSERT_EQ(r.exit, 0) << r.err;
        expected[style] = Seen(style, r.dumps());
    }
    // These guard the reference itself: if a fresh start failed to score or drop, visits failing
    // the same way would still match it.
    ASSERT_EQ(expected["kick"]["level"], 2) << "a fresh kick scores";
    ASSERT_EQ(expected["bottle"]["level"], 1) << "a fresh bottle scores";
    ASSERT_GE(expected["runner"]["droppings"], 1) << "a fresh runner drops";

    const std::vector<std::string>& visits = GetParam().visits;
    std::string script;
    for (size_t i = 0; i < visits.size(); ++i) {
        if (i > 0) {
            // True when exactly one of the two neighbours is the kick game; bottle to runner, or
            // kick to kick, stops the test.
            ASSERT_TRUE((visits[i] == "kick") != (visits[i - 1] == "kick")) << "the styles meet at the kick game";
            // The way a player goes: the menu button there, the back button on the way back.
            script += "tap btn_style_" + visits[i] + "\nframes 2\n";
        }
        // For bottle then kick the script is the bottle visit, a tap on btn_style_kick, two
        // frames, then the kick visit.
        script += e2e::ScriptText("visit_" + visits[i] + ".tbs");
    }
    // Has to be the last step, as the log is read from the last printed line.
    script += "log\n";
    e2e::DataDir dir;
    app::HeadlessOptions o;
    o.dataDir = dir.path();
    o.scene = visits.front();
    ScriptRun r = e2e::RunText(script, o);
    ASSERT_EQ(r.exit, 0) << r.err;
    const auto d = r.dumps();
    // Index of the current visit's first dump. Kick, bottle, kick take dumps 0, 1 to 2, and 3, so
    // it goes 0, 1, 3, 4.
    size_t at = 0;
    std::map<std::string, int> count;
    for (size_t i = 0; i < visits.size(); ++i) {
        const std::string& style = visits[i];
        // The increment does the counting for the check after the loop as well as numbering the
        // visit in a failure message.
        SCOPED_TRACE("visit " + std::to_string(i + 1) + ", " + style + " " + std::to_string(++count[style]));
        // Fatal, so that the slice below never reaches past the last dump.
        ASSERT_LE(at + DumpsOf(style), d.size());
        const std::vector<json> mine(d.begin() + long(at), d.begin() + long(at + DumpsOf(style)));
        at += DumpsOf(style);
        // Checked on its own because `Seen` leaves the scene out.
        EXPECT_EQ(mine[0]["scene"], style);
        EXPECT_EQ(Seen(style, mine), expected[style]);
    }
    for (const auto& [style, n] : count) EXPECT_GE(n, 3) << style << " is visited three times";
    ASSERT_TRUE(r.lines.back().is_array());
    const std::string log = r.lines.back().dump();
    EXPECT_EQ(log.find("already destroyed"), std::string::npos) << log;
}

// Two orders finish one style's three visits before the other's begin; two alternate them and
// start outside the kick game.
INSTANTIATE_TEST_SUITE_P(
    Orders, StyleVisitsE2E,
    ::testing::Values(
        VisitOrder{"KickThenBottlesThenRunners",
                   {"kick", "bottle", "kick", "bottle", "kick", "bottle", "kick", "runner", "kick", "runner", "kick", "runner"}},
        VisitOrder{"KickThenRunnersThenBottles",
                   {"kick", "runner", "kick", "runner", "kick", "runner", "kick", "bottle", "kick", "bottle", "kick", "bottle"}},
        VisitOrder{"BottleFirstThenTurnAbout",
                   {"bottle", "kick", "runner", "kick", "bottle", "kick", "runner", "kick", "bottle", "kick", "runner"}},
        VisitOrder{"RunnerFirstThenTurnAbout",
                   {"runner", "kick", "bottle", "kick", "runner", "kick", "bottle", "kick", "runner", "kick", "bottle"}}),
    [](const ::testing::TestParamInfo<VisitOrder>& order) { return std::string(order.param.name); });

} // namespace

namespace {

class StyleMenuE2E : public ::testing::TestWithParam<const char*> {};

// Four dumps follow the script: board open, board closed by the back key, awards open, and back in
// the kick game.
TEST_P(StyleMenuE2E, TheMenuOpensTheStylesBoardAndTheAwardsAndLeadsBackToTheKickGame) {
    const std::string style = GetParam();
    e2e::DataDir dir;
    app::HeadlessOptions o;
    o.dataDir = dir.path();
    o.scene = style;
    ScriptRun r = e2e::RunText(e2e::ScriptText("style_menu.tbs"), o);
    ASSERT_EQ(r.exit, 0) << r.err;
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 4u) << r.out;
    EXPECT_TRUE(d[0]["shown"]["leaderboard"]);
    EXPECT_EQ(d[0]["texts"]["board"], style == "bottle" ? "BOTTLE MODE" : "RUNNER MODE") << "the style's own board";
    // The tap went to the button alone: no throw begun, no flight started.
    EXPECT_EQ(style == "bottle" ? d[0]["state"] : d[0]["play_state"], "START");
    EXPECT_FALSE(d[1]["shown"]["leaderboard"]);
    // The scene must be unchanged here: one back press closes the board and does not leave the
    // style as well.
    EXPECT_EQ(d[1]["scene"], style) << "the back key closed the board first";
    EXPECT_TRUE(d[2]["shown"]["achievements"]);
    EXPECT_EQ(d[3]["scene"], "kick");
}

INSTANTIATE_TEST_SUITE_P(Styles, StyleMenuE2E, ::testing::Values("bottle", "runner"));

} // namespace
