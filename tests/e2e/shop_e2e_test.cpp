// SPDX-License-Identifier: MIT
// The shop through the headless driver: buying and selecting a character with saved coins, and the
// choice still there at the next start.
#include "e2e_support.h"

namespace {

using e2e::ScriptRun;
using nlohmann::json;

// Savings made by one run are spent by the next, because both use the fixture's folder.
class ShopE2E : public ::testing::Test {
protected:
    e2e::DataDir dir;
    app::HeadlessOptions Options() {
        app::HeadlessOptions o;
        o.dataDir = dir.path();
        return o;
    }
    ScriptRun Script(const std::string& name) { return e2e::RunText(e2e::ScriptText(name), Options()); }
};

// The numbers follow one purchase: 100 coins less the price of 30 leave 70, and the next price
// becomes 60. Buying and selecting are separate steps, so the bird stays 0 after the purchase and
// becomes 4 only with the next click.
TEST_F(ShopE2E, BuyAndSelectACharacter) {
    // This run has to come first, as it stores the 100 coins that the first dump of the shop
    // script shows.
    ASSERT_EQ(Script("shop_savings.tbs").exit, 0);
    ScriptRun r = Script("buy_and_select_character.tbs");
    ASSERT_EQ(r.exit, 0) << r.err;
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 4u) << r.out;
    EXPECT_EQ(d[0]["shown"]["shop"], true);
    EXPECT_EQ(d[0]["texts"]["hit"], "100/30 KICKS");
    EXPECT_EQ(d[0]["price"], 30);
    // The expected flags for twenty characters, with only the first one owned.
    json fresh = json::array();
    for (int i = 0; i < 20; ++i)
        fresh.push_back(i == 0 ? 1 : 0);
    EXPECT_EQ(d[0]["owned_chars"], fresh);
    EXPECT_EQ(d[0]["owned_balls"], json({1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(d[0]["muted"], false);
    EXPECT_EQ(d[1]["shown"]["shop"], true) << "buying keeps the shop open";
    EXPECT_EQ(d[1]["coins"], 70);
    EXPECT_EQ(d[1]["bird"], 0) << "bought, not yet selected";
    EXPECT_EQ(d[1]["selected_char"], 0);
    EXPECT_EQ(d[1]["price"], 60);
    EXPECT_EQ(d[1]["owned_chars"][4], 1);
    EXPECT_EQ(d[1]["texts"]["hit"], "70/60 KICKS") << "the coin text shows the next price";
    EXPECT_EQ(d[2]["shown"]["shop"], false) << "selecting closes the shop";
    EXPECT_EQ(d[2]["bird"], 4);
    EXPECT_EQ(d[2]["selected_char"], 4);
    EXPECT_EQ(d[3]["muted"], true) << "the sound button, clickable from the start";
    EXPECT_EQ(d[2]["play_state"], "IDLE");
    // The last line holds the stored preferences. With 70 coins left and a price of 60, a second
    // purchase would have been affordable, so Hit would show it if the late click had worked.
    const json& p = r.lines.back();
    EXPECT_EQ(p["currentBird"], 4);
    EXPECT_EQ(p["birdbought4"], 1);
    EXPECT_EQ(p["currentPurchaseCount"], 1);
    EXPECT_EQ(p["Hit"], 70) << "a click on the shop entry after it closed reaches nothing";
    EXPECT_EQ(p["SoundMuted"], 0);

    // A new start in the same folder must bring back both the chosen character and the remaining
    // coins.
    ScriptRun again = e2e::RunText("dump\n", Options());
    ASSERT_EQ(again.exit, 0);
    EXPECT_EQ(again.dumps()[0]["bird"], 4);
    EXPECT_EQ(again.dumps()[0]["coins"], 70);
}

// The three dumps show the badge, the opened shop and the state after the purchase. The shop must
// still be closed in the first, so the order of badge and shop is tested as well.
TEST_F(ShopE2E, AMissThatAffordsTheNextKickerOffersTheShop) {
    ASSERT_EQ(Script("shop_savings.tbs").exit, 0);
    std::string script = e2e::ScriptText("shop_offer_after_miss.tbs");
    const std::string shot = dir.path() + "/offer.png";
    // The script has to contain the word SHOT, and only its first occurrence is replaced. Without
    // it find returns npos and replace throws std::out_of_range.
    script.replace(script.find("SHOT"), 4, shot);
    ScriptRun r = e2e::RunText(script, Options());
    ASSERT_EQ(r.exit, 0) << r.err;
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 3u) << r.out;
    EXPECT_EQ(d[0]["shown"]["miss"], true);
    EXPECT_EQ(d[0]["shown"]["ready_unlock"], true) << "the badge a second after the miss";
    EXPECT_EQ(d[0]["shown"]["shop"], false);
    EXPECT_EQ(d[1]["shown"]["shop"], true) << "the shop 2.5 s after the miss";
    EXPECT_EQ(d[1]["shown"]["unlock_now"], true);
    // Character 2 is bought here and character 4 in the test above, and both leave 70 coins, so
    // the first purchase costs 30 with either of them.
    EXPECT_EQ(d[2]["owned_chars"][2], 1);
    EXPECT_EQ(d[2]["coins"], 70);
    EXPECT_EQ(d[2]["shown"]["unlock_now"], false) << "a buy in the same opening hides the banner";
    EXPECT_EQ(d[2]["shown"]["shop"], true);
    EXPECT_TRUE(std::filesystem::exists(shot));
}

} // namespace
