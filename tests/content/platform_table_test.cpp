// SPDX-License-Identifier: MIT
// The bottle scene's platform table: the shipped one reads, and every kind of bad table is refused with
// the document and the entry named.
#include <gtest/gtest.h>

#include <functional>

#include "content/platform_table.h"
#include "engine/core/engine.h"
#include "test_support.h"

namespace {

using content::ContentDoc;
using content::ContentError;
using content::PlatformTable;
using nlohmann::json;

// Feeds PlatformTable::Read one small valid table, spoilt in a different way for each case, and
// expects a ContentError that names the document and the faulty entry. The table is parsed afresh
// for each use, so one case's damage can't reach another. Reading depends on values that span
// entries, such as the rise from one platform to the next against the limits in reach, so a change
// in one entry can be reported on its neighbour. A last test reads the shipped table and checks
// how the small one is stored.
json GoodTable() {
    return json::parse(R"({
      "templates": [{"name": "Wide", "width": 2.6}, {"name": "Slide", "width": 2, "isMoving": "MOVELEFTRIGHT"},
                    {"name": "Low", "width": 2, "isHeightLock": true, "defaultHeight": -1}],
      "reach": {"minWidth": 3, "maxWidth": 8, "maxRise": 2.5, "maxDrop": 4},
      "platforms": [{"number": 0, "width": 4, "height": 0, "template": 0},
                    {"number": 1, "width": 5, "height": 1, "template": 1},
                    {"number": 2, "width": 4, "height": 0.5, "template": 0},
                    {"number": 3, "width": 4, "height": 2, "template": 2}],
      "controlledRandom": [0, 2], "controlledRandomRelax": [1, 2]
    })");
}

struct BadCase {
    const char* name;
    std::function<void(json&)> spoil;
    // Searched for as a part of the error text, so the wording around it may change.
    const char* mentions;
};
// GoogleTest finds this by argument type when it prints a parameter, so it has to stay in the same
// namespace as the struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadPlatformTableTest : public ::testing::TestWithParam<BadCase> {
protected:
    engine::Engine engine{testing_support::QuietConfig()};
};

TEST_P(BadPlatformTableTest, IsAClearErrorNamingTheFileAndTheEntry) {
    json doc = GoodTable();
    GetParam().spoil(doc);
    try {
        PlatformTable::Read(ContentDoc("bottle", doc));
        // Reached when Read lets the table through. An exception of another type isn't caught here
        // and fails the test as well.
        FAIL() << "accepted";
    } catch (const ContentError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("content/bottle.json"), std::string::npos) << what;
        EXPECT_NE(what.find(GetParam().mentions), std::string::npos) << what;
    }
}

// The limits are a gap of 3 to 8, a rise of 2.5 and a drop of 4. A width of 9.5 in entry 1 is
// reported on entry 2, the platform after that gap. A height of 3 in entry 1 is a rise of 3 from
// entry 0. A locked height of -5 is a drop of 5.5 from entry 2 at 0.5.
INSTANTIATE_TEST_SUITE_P(
    Tables, BadPlatformTableTest,
    ::testing::Values(
        BadCase{"Empty", [](json& d) { d["platforms"] = json::array(); }, "'platforms'"},
        BadCase{"NumberOutOfOrder", [](json& d) { d["platforms"][2]["number"] = 3; }, "'platforms' entry 2"},
        BadCase{"UnknownTemplate", [](json& d) { d["platforms"][1]["template"] = 7; }, "'platforms' entry 1"},
        BadCase{"GapBeyondReach", [](json& d) { d["platforms"][1]["width"] = 9.5; }, "'platforms' entry 2 cannot be reached"},
        BadCase{"TooHighAStep", [](json& d) { d["platforms"][1]["height"] = 3; }, "'platforms' entry 1 cannot be reached"},
        // The height lock wins: entry 3 really stands at -1, a drop of 1.5 that is fine, so raise the bar.
        BadCase{"LockedTooLow", [](json& d) { d["templates"][2]["defaultHeight"] = -5; }, "'platforms' entry 3 cannot be reached"},
        BadCase{"BadMotion", [](json& d) { d["templates"][1]["isMoving"] = "SIDEWAYS"; }, "'templates' entry 1"},
        BadCase{"RandomListOutOfRange", [](json& d) { d["controlledRandom"][1] = 4; }, "'controlledRandom' entry 1"},
        BadCase{"RandomListOutOfReachOfEachOther", [](json& d) {
                    // At 2.4 the platform can still be reached in table order: up 2.4 from entry
                    // 0, then down 1.9 to entry 2. Only the list fails: entry 3 is locked at -1,
                    // so going from it to entry 1 is a rise of 3.4, above 2.5.
                    d["platforms"][1]["height"] = 2.4;
                    d["controlledRandom"] = {1, 3};
                }, "'controlledRandom'"},
        BadCase{"NoTemplates", [](json& d) { d["templates"] = json::array(); }, "'templates'"}),
    [](const ::testing::TestParamInfo<BadCase>& p) { return std::string(p.param.name); });

TEST(PlatformTableTest, TheShippedTableReadsAndHoldsEveryPlatformInOrder) {
    engine::Engine engine{testing_support::QuietConfig()};
    const PlatformTable table = PlatformTable::Read(ContentDoc::Load("bottle"));
    EXPECT_GE(table.stats.size(), 100u) << "the random row of the endless layout picks among the first 100";
    const PlatformTable good = PlatformTable::Read(ContentDoc("bottle", GoodTable()));
    ASSERT_EQ(good.stats.size(), 4u);
    // Entry 1's width of 5 comes first; its height and its template index are both 1.
    EXPECT_EQ(good.stats[1], engine::Vec3(5, 1, 1));
    EXPECT_EQ(good.templates[1].move, game::MOVESTATES::MOVELEFTRIGHT);
    // Entry 3 says 2, but its template locks the height at -1.
    EXPECT_FLOAT_EQ(good.HeightOf(3), -1) << "a height lock wins";
}

} // namespace
