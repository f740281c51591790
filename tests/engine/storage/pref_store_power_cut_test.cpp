// SPDX-License-Identifier: MIT
// PrefStore under power cuts: after every disk call of a session, every disk a cut may leave is started
// on, and the store must load one of the saves it was between: never one older than the last save that
// returned true.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/logger.h"
#include "engine/storage/pref_store.h"
#include "power_cut_disk.h"

namespace engine {
namespace {

using testing_support::PowerCutDisk;
using Values = std::map<std::string, PrefStore::Value>;

// Save `n` of a session; 0 is the first start's empty store. Sizes grow past a sector so a torn write of
// one could not pass for another.
Values SaveNumber(int n) {
    if (n == 0)
        return {};
    return {{"Level", n}, {"Name", std::string(size_t(n) * 300, char('a' + n))}};
}

struct DataFolder {
    const char* name;
    enum { ON_DISK, MADE_BY_THE_STORE, MADE_BY_THE_PLATFORM } how;
};

void PrintTo(const DataFolder& d, std::ostream* os) { *os << d.name; }

class PowerCutTest : public ::testing::TestWithParam<DataFolder> {};

TEST_P(PowerCutTest, NoCutLosesASaveThatReturned) {
    const std::string folder = "/home/player/.local/share/Tinbounce/Tinbounce/";
    PowerCutDisk disk;
    disk.MakeFoldersOutside("/home/player/.local/share", true);
    if (GetParam().how != DataFolder::MADE_BY_THE_STORE)
        disk.MakeFoldersOutside(folder, GetParam().how == DataFolder::ON_DISK);

    int returned = 0, attempted = 0; // the last save that returned true, the one under way
    // Cuts during a save that kept the older save, and cuts that kept the one under way.
    int keptOlder = 0, keptNewer = 0;
    std::string firstLoss;
    disk.afterEachChange = [&] {
        for (PowerCutDisk& after : disk.PowerCuts()) {
            Logger log;
            log.SetEcho(false);
            PrefStore restarted(log, folder, "prefs.json", &after);
            restarted.Load();
            bool kept = false;
            for (int n = returned; n <= attempted; ++n)
                kept = kept || restarted.values() == SaveNumber(n);
            if (attempted > returned) {
                keptOlder += restarted.values() == SaveNumber(returned);
                keptNewer += restarted.values() == SaveNumber(attempted);
            }
            if (!kept && firstLoss.empty())
                firstLoss = "a cut after \"" + disk.lastCall + "\" in save " + std::to_string(attempted) +
                            " leaves " + std::to_string(restarted.values().size()) + " values (" +
                            std::to_string(restarted.values().count("Level")
                                               ? std::get<int>(restarted.values().at("Level"))
                                               : 0) +
                            " as the level) where save " + std::to_string(returned) + " had returned";
        }
    };

    Logger log;
    log.SetEcho(false);
    PrefStore store(log, folder, "prefs.json", &disk);
    store.Load();
    for (int n = 1; n <= 3; ++n) {
        attempted = n;
        for (const auto& [key, value] : SaveNumber(n)) {
            if (const int* i = std::get_if<int>(&value))
                store.SetInt(key, *i);
            else
                store.SetString(key, std::get<std::string>(value));
        }
        ASSERT_TRUE(store.Save()) << n;
        returned = n;
    }
    EXPECT_EQ(firstLoss, "");
    // The replay reached both sides of every save's moment of truth.
    EXPECT_GT(keptOlder, 0);
    EXPECT_GT(keptNewer, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryDataFolder, PowerCutTest,
                         ::testing::Values(DataFolder{"OnDiskBefore", DataFolder::ON_DISK},
                                           DataFolder{"MadeByTheStore", DataFolder::MADE_BY_THE_STORE},
                                           DataFolder{"MadeByThePlatformUnflushed", DataFolder::MADE_BY_THE_PLATFORM}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace engine
