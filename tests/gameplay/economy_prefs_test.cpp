// SPDX-License-Identifier: MIT
// A saved game's coins, characters and balls are outside input: each bad value is mended with a warning,
// and every good value is kept.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "gameplay/economy_prefs.h"
#include "test_support.h"

namespace {

using game::EconomyPrefs;

// Checks how damaged saved values are repaired, one table row per kind of damage. Each test writes
// a healthy fresh install, lays the row's stored values over it, runs Mend and compares the store
// with the expected values. The number of warnings is compared as well, so a repair that was not
// needed fails the test just like a missing one.
struct MendCase {
    const char* name;
    std::vector<std::pair<std::string, int>> stored;
    std::vector<std::pair<std::string, int>> expected;
    int warnings;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MendCase. Failures then show the row's name.
void PrintTo(const MendCase& c, std::ostream* os) { *os << c.name; }

class EconomyPrefsTest : public ::testing::TestWithParam<MendCase> {
protected:
    engine::Engine engine{testing_support::QuietConfig()};
    // Gives every key a valid value, with only character 0 and ball 0 owned. Warnings can then
    // come only from what the row changes.
    void StoreFreshInstall() {
        for (const char* key : {"Hit", "currentBird", "currentPurchaseCount"})
            engine.prefs().SetInt(key, 0);
        for (int i = 0; i < 20; ++i)
            engine.prefs().SetInt(EconomyPrefs::CharacterKey(i), i == 0);
        for (int i = 0; i < 10; ++i)
            engine.prefs().SetInt(EconomyPrefs::BallKey(i), i == 0);
    }
    int Warnings() {
        int n = 0;
        for (const auto& e : engine.log().entries())
            n += e.level == engine::LogLevel::WARNING;
        return n;
    }
};

TEST_P(EconomyPrefsTest, MendsOnlyWhatIsOutOfRange) {
    StoreFreshInstall();
    // This must follow the fresh install, which would otherwise overwrite the row's values.
    for (const auto& [key, value] : GetParam().stored)
        engine.prefs().SetInt(key, value);
    // The last number is the balance ceiling: 2147483647 is cut down to 999999999.
    EconomyPrefs::Mend({20, 10, 20, 999999999});
    for (const auto& [key, value] : GetParam().expected)
        EXPECT_EQ(engine.prefs().GetInt(key), value) << key;
    EXPECT_EQ(Warnings(), GetParam().warnings);
}

// Some repairs depend on other keys. Character 4 is within range but not owned, so the selection
// falls back to 0. A purchase count of 99 becomes 2 because characters 2 and 9 are owned, and the
// free character 0 is not counted. For flags, 7 and 2 become 1 while -1 becomes 0. Row names
// become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, EconomyPrefsTest,
    ::testing::Values(
        MendCase{"all_valid",
                 {{"Hit", 1234}, {"birdbought7", 1}, {"currentBird", 7}, {"currentPurchaseCount", 1}},
                 {{"Hit", 1234}, {"birdbought7", 1}, {"currentBird", 7}, {"currentPurchaseCount", 1}},
                 0},
        MendCase{"negative_balance", {{"Hit", -50}}, {{"Hit", 0}}, 1},
        MendCase{"huge_balance", {{"Hit", 2147483647}}, {{"Hit", 999999999}}, 1},
        MendCase{"bird_out_of_range", {{"currentBird", 20}}, {{"currentBird", 0}}, 1},
        MendCase{"bird_negative", {{"currentBird", -3}}, {{"currentBird", 0}}, 1},
        MendCase{"bird_not_owned", {{"currentBird", 4}}, {{"currentBird", 0}}, 1},
        MendCase{"flags_not_0_or_1",
                 {{"birdbought3", 7}, {"birdbought4", -1}, {"ballbought2", 2}, {"Hit", 80}},
                 {{"birdbought3", 1}, {"birdbought4", 0}, {"ballbought2", 1}, {"Hit", 80}},
                 3},
        MendCase{"first_always_owned",
                 {{"birdbought0", 0}, {"ballbought0", 5}},
                 {{"birdbought0", 1}, {"ballbought0", 1}},
                 2},
        MendCase{"count_past_the_prices",
                 {{"currentPurchaseCount", 99}, {"birdbought2", 1}, {"birdbought9", 1}},
                 {{"currentPurchaseCount", 2}, {"birdbought2", 1}, {"birdbought9", 1}},
                 1},
        MendCase{"count_negative", {{"currentPurchaseCount", -1}}, {{"currentPurchaseCount", 0}}, 1}),
    [](const ::testing::TestParamInfo<MendCase>& param) { return std::string(param.param.name); });

} // namespace
