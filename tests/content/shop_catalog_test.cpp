// SPDX-License-Identifier: MIT
// The shop's content is checked at start: a broken price list stops the game with an error that names
// the document and the key, and the shipped document passes.
#include <gtest/gtest.h>

#include "content/shop_catalog.h"
#include "engine/core/engine.h"
#include "test_support.h"

namespace {

using content::ContentDoc;
using content::ContentError;
using content::ShopCatalog;
using nlohmann::json;

// Checks that ShopCatalog::Read accepts the shipped shop document and refuses a broken one with an
// error that names the document and the key. The bad cases start from a small valid document built
// in code, so they don't depend on the shipped prices. Each case spoils one thing in its own copy,
// after that copy has been read once without an error.
json Items(int n) {
    json list = json::array();
    for (int i = 0; i < n; ++i)
        list.push_back({{"name", "N" + std::to_string(i)},
                        {"sprite", "s" + std::to_string(i)},
                        {"shade", "d" + std::to_string(i)}});
    return list;
}

json Valid() {
    json prices = json::array();
    // Prices rise by 10 from 10 to 200, one for each of the 20 characters.
    for (int i = 0; i < 20; ++i)
        prices.push_back(10 * (i + 1));
    // maxCoins lies well above the dearest character at 200 and the ball price of 250, so the coin
    // ceiling is no obstacle until a case lowers it.
    return {{"characterPrices", prices},
            {"ballPrice", 250},
            {"maxCoins", 1000000},
            {"characters", Items(20)},
            {"balls", Items(10)}};
}

TEST(ShopCatalogTest, TheShippedShopReads) {
    engine::Engine engine{testing_support::QuietConfig()};
    const ShopCatalog c = ShopCatalog::Read(ContentDoc::Load("shop"));
    EXPECT_EQ(c.characters.size(), 20u);
    EXPECT_EQ(c.balls.size(), 10u);
    // The price list may be longer than the list of characters, but not shorter.
    EXPECT_GE(c.prices.size(), 20u);
    EXPECT_EQ(c.ballPrice, 250);
    // A character needs art for its sprite and for its shade, while for balls only the sprite is
    // looked up.
    for (const auto& item : c.characters) {
        EXPECT_TRUE(engine.resources().LoadText("art/" + item.sprite + ".json")) << item.sprite;
        EXPECT_TRUE(engine.resources().LoadText("art/" + item.shade + ".json")) << item.shade;
    }
    for (const auto& item : c.balls)
        EXPECT_TRUE(engine.resources().LoadText("art/" + item.sprite + ".json")) << item.sprite;
}

struct BadCase {
    const char* name;
    std::function<void(json&)> spoil;
    const char* message; // a part of the error
};
// Makes GoogleTest print a failing case by its name; the std::function member has no readable
// form.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class ShopCatalogBadTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(ShopCatalogBadTest, NamesTheDocumentAndTheKey) {
    json doc = Valid();
    // Shows that the document is good before it is spoilt. Otherwise a mistake in Valid() could
    // produce an error that has nothing to do with the case.
    ASSERT_NO_THROW(ShopCatalog::Read(ContentDoc("shop", doc)));
    GetParam().spoil(doc);
    try {
        ShopCatalog::Read(ContentDoc("shop", doc));
        FAIL() << "accepted";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("content/shop.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// Prices must rise strictly. Entry 5 set to 40 falls below entry 4 at 50, and entry 1 set to 10
// only equals entry 0. Erasing index 19 leaves 19 prices for 20 characters. A ceiling of 100 coins
// is below both the top character price of 200 and the ball price of 250. Erasing the first
// character leaves 19, where exactly 20 are required.
INSTANTIATE_TEST_SUITE_P(
    Table, ShopCatalogBadTest,
    ::testing::Values(
        BadCase{"empty", [](json& d) { d["characterPrices"] = json::array(); },
                "'characterPrices' must be a list"},
        BadCase{"missing", [](json& d) { d.erase("characterPrices"); }, "'characterPrices' is missing"},
        BadCase{"not_rising", [](json& d) { d["characterPrices"][5] = 40; },
                "'characterPrices' entry 5 (40) must be above"},
        BadCase{"equal", [](json& d) { d["characterPrices"][1] = 10; }, "'characterPrices' entry 1"},
        BadCase{"too_short", [](json& d) { d["characterPrices"].erase(19); }, "holds 19 prices"},
        BadCase{"not_a_number", [](json& d) { d["characterPrices"][0] = "ten"; },
                "entry 0 must be a whole number"},
        BadCase{"zero_price", [](json& d) { d["characterPrices"][0] = 0; }, "entry 0 must be from 1"},
        BadCase{"no_ball_price", [](json& d) { d.erase("ballPrice"); }, "'ballPrice'"},
        BadCase{"ceiling_too_low", [](json& d) { d["maxCoins"] = 100; }, "'maxCoins'"},
        BadCase{"nineteen_characters", [](json& d) { d["characters"].erase(0); },
                "'characters' must list exactly 20"},
        BadCase{"character_without_shade", [](json& d) { d["characters"][7].erase("shade"); },
                "'characters' entry 7 needs a shade"},
        BadCase{"ball_without_sprite", [](json& d) { d["balls"][3].erase("sprite"); }, "'balls' entry 3"}),
    [](const ::testing::TestParamInfo<BadCase>& param) { return std::string(param.param.name); });

} // namespace
