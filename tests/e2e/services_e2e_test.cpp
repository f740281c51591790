// SPDX-License-Identifier: MIT
// The services through the driver: the consent panel, score posts and the screens, reminders, a share.
#include <filesystem>

#include "e2e_support.h"

namespace {

using e2e::ScriptRun;
using nlohmann::json;

// The privacy option decides whether a first start asks for consent. The folder is kept for the
// whole test, so a second run can show what the first one stored.
class ServicesE2E : public ::testing::Test {
protected:
    e2e::DataDir dir;
    app::HeadlessOptions Options(bool privacy) {
        app::HeadlessOptions o;
        o.dataDir = dir.path();
        o.privacy = privacy;
        return o;
    }
    // Picks out the lines that are JSON arrays, which is how the bridge step prints its list of
    // calls, and keeps their order. Index 0 is therefore the first such listing of the run.
    static std::vector<json> Arrays(const ScriptRun& r) {
        std::vector<json> out;
        for (const auto& l : r.lines)
            if (l.is_array()) out.push_back(l);
        return out;
    }
};

// The script tries OK before the tick, opens the policy page and then accepts. The second run uses
// the same folder with the option still on, so only the stored consent can keep the panel away.
TEST_F(ServicesE2E, ConsentOnAFirstStartIsStoredAndNotAskedAgain) {
    ScriptRun r = e2e::RunText(e2e::ScriptText("consent.tbs"), Options(true));
    ASSERT_EQ(r.exit, 0) << r.err;
    auto d = r.dumps();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_TRUE(d[0]["shown"]["privacy"]);
    EXPECT_EQ(r.lines[1], json({{"click", "privacy_ok"}, {"found", false}})) << "OK refused before the tick";
    EXPECT_FALSE(d[1]["shown"]["privacy"]);
    EXPECT_EQ(d[1]["opened"], json::array({"https://tinbounce.example/privacy"}));
    // The fallback of 0 makes an unstored consent fail the comparison.
    EXPECT_EQ(r.lines.back().value("PrivacyOk", 0), 1);

    ScriptRun again = e2e::RunText("dump\n", Options(true));
    EXPECT_FALSE(again.dumps().at(0)["shown"]["privacy"]) << "consent stored: inactive from creation";
}

// With the option off the panel is hidden, and its button cannot be clicked by name either.
TEST_F(ServicesE2E, ScriptsPlayAtOnceWithoutThePrivacyOption) {
    ScriptRun r = e2e::RunText("dump\nclick privacy_accept\n", Options(false));
    EXPECT_FALSE(r.dumps().at(0)["shown"]["privacy"]);
    EXPECT_EQ(r.lines.back(), json({{"click", "privacy_accept"}, {"found", false}}));
}

TEST_F(ServicesE2E, MissesPostToTheBoardAndTheMenuOpensBothScreens) {
    ScriptRun r = e2e::RunText(e2e::ScriptText("services_posting.tbs"), Options(false));
    ASSERT_EQ(r.exit, 0) << r.err;
    // Starts as null, so the assertion after the loop fails if no line carries the signed_in key.
    // If several do, the last one is kept.
    json service;
    for (const auto& l : r.lines)
        if (l.is_object() && l.contains("signed_in")) service = l;
    ASSERT_FALSE(service.is_null());
    EXPECT_TRUE(service["signed_in"]);
    // Both misses happened at level 1, so 1 is posted twice and the best stays 1. The other board
    // must stay empty, which shows that posts go only to the board of the mode being played.
    EXPECT_EQ(service["boards"]["lb_classic"], json({{"best", 1}, {"posts", {1, 1}}})) << "the mode's level, twice";
    EXPECT_EQ(service["boards"]["lb_quick"]["posts"], json::array());
    EXPECT_EQ(service["achievements"].size(), 8u);
    auto d = r.dumps();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_TRUE(d[0]["shown"]["leaderboard"]);
    EXPECT_FALSE(d[1]["shown"]["leaderboard"]);
    EXPECT_TRUE(d[1]["shown"]["achievements"]);
    EXPECT_FALSE(d[2]["shown"]["achievements"]) << "the back key closed it";
    EXPECT_NE(r.lines.back(), json({{"quit", true}}));

    // The script prints the bridge calls three times, and each listing is checked by its position.
    auto calls = Arrays(r);
    ASSERT_EQ(calls.size(), 3u);
    int set = 0;
    // Each comparison adds 0 or 1, so the sum is the number of SetNotification calls in the second
    // listing, whatever other calls stand between them.
    for (const auto& c : calls[1]) set += c["method"] == "SetNotification";
    EXPECT_EQ(set, 7);
    EXPECT_EQ(calls[1][1]["args"][1], 1200000) << "the first reminder, 120 minutes";
    ASSERT_EQ(calls[2].size(), 2u);
    EXPECT_EQ(calls[2][1], json({{"class", "org.tinbounce.notify.ReminderManager"},
                                 {"method", "CancelNotification"},
                                 {"args", {1}}}));
}

// The picture lands in the test's data folder and is removed with it. The run has to show the file
// on disk, the address that was opened and the call that handed it over.
TEST_F(ServicesE2E, TheShareButtonWritesThePictureAndHandsItToTheViewer) {
    ScriptRun r = e2e::RunText("click btn_share\nwait 1\ndump\nbridge\n", Options(false));
    ASSERT_EQ(r.exit, 0) << r.err;
    const std::string shot = dir.path() + "/zorvik_screenshot.png";
    EXPECT_TRUE(std::filesystem::exists(shot));
    // The lower limit on the size rules out an empty file or one cut off after its header.
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
    EXPECT_EQ(r.dumps().at(0)["opened"], json::array({"file://" + shot}));
    const json calls = r.lines.back();
    ASSERT_TRUE(calls.is_array());
    EXPECT_EQ(calls.back()["method"], "startActivity");
}

} // namespace
