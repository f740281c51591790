// SPDX-License-Identifier: MIT
// The other play styles are whole games: the consent, the game service with its boards and the
// reminders whatever scene the game starts in or goes to.
#include "e2e_support.h"

namespace {

using e2e::ScriptRun;
using nlohmann::json;

class StylesE2E : public ::testing::TestWithParam<const char*> {
protected:
    e2e::DataDir dir;
    app::HeadlessOptions Options(const std::string& scene, bool privacy = false) {
        app::HeadlessOptions o;
        o.dataDir = dir.path();
        o.scene = scene;
        o.privacy = privacy;
        return o;
    }
    static std::vector<json> Where(const ScriptRun& r, const char* key) {
        std::vector<json> out;
        for (const auto& l : r.lines)
            if (l.is_object() && l.contains(key)) out.push_back(l);
        return out;
    }
    static std::vector<json> Arrays(const ScriptRun& r) {
        std::vector<json> out;
        for (const auto& l : r.lines)
            if (l.is_array()) out.push_back(l);
        return out;
    }
    /// The reminders a `bridge` array schedules: [delay, text] each.
    static std::vector<std::pair<int, std::string>> Reminders(const json& calls) {
        std::vector<std::pair<int, std::string>> out;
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
    EXPECT_EQ(r.lines.back().value("PrivacyOk", 0), 1);

    ScriptRun kick = e2e::RunText("dump\n", Options("kick", true));
    EXPECT_FALSE(kick.dumps().at(0)["shown"]["privacy"]) << "asked once, in whichever style";
}

TEST_P(StylesE2E, TheServiceKnowsEveryStylesBoardsAndTheStylePostsToItsOwn) {
    const std::string style = GetParam();
    ScriptRun r = e2e::RunText(e2e::ScriptText("style_services.tbs"), Options(style));
    ASSERT_EQ(r.exit, 0) << r.err;
    const auto services = Where(r, "signed_in");
    ASSERT_EQ(services.size(), 2u);
    EXPECT_TRUE(services[0]["signed_in"]);
    json boards = json::array();
    for (const auto& [id, board] : services[0]["boards"].items()) boards.push_back(id);
    EXPECT_EQ(boards, json({"lb_bottle", "lb_classic", "lb_endless", "lb_endless_quick", "lb_quick", "lb_runner"}));
    EXPECT_EQ(services[0]["achievements"].size(), 8u);
    const std::string own = "lb_" + style;
    ASSERT_FALSE(services[1]["boards"][own]["posts"].empty()) << "the attempt's end posts the style's level";
    for (const char* kick : {"lb_classic", "lb_quick"}) EXPECT_TRUE(services[1]["boards"][kick]["posts"].empty()) << kick;
    const std::string log = Arrays(r).at(0).dump();
    EXPECT_EQ(log.find("no leaderboard"), std::string::npos) << log;
    EXPECT_EQ(log.find("score submission failed"), std::string::npos) << log;
    // The reminders are the kick game's, with their texts and delays.
    ScriptRun kick = e2e::RunText("background\nframes 2\nbridge\n", Options("kick"));
    const auto reminders = Reminders(Arrays(r).back());
    EXPECT_EQ(reminders.size(), 7u);
    EXPECT_EQ(reminders, Reminders(kick.lines.back()));
}

INSTANTIATE_TEST_SUITE_P(Styles, StylesE2E, ::testing::Values("bottle", "runner"));

TEST(StylesReminders, GoingToTheBackgroundFromTheBottleSchedulesTheSevenReminders) {
    e2e::DataDir dir;
    app::HeadlessOptions o;
    o.dataDir = dir.path();
    ScriptRun r = e2e::RunText(e2e::ScriptText("reminders_from_bottle.tbs"), o);
    ASSERT_EQ(r.exit, 0) << r.err;
    std::vector<int> delays;
    for (const auto& c : r.lines.back())
        if (c["method"] == "SetNotification") {
            delays.push_back(c["args"][1].get<int>());
            EXPECT_FALSE(c["args"][3].get<std::string>().empty()) << c.dump();
        }
    // 120 minutes, then the content's 10 minutes times 1, 4, 12, 20, 28 and 34.
    EXPECT_EQ(delays, (std::vector<int>{1200000, 600000, 2400000, 7200000, 12000000, 16800000, 20400000}));
}

} // namespace
