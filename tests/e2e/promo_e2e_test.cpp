// SPDX-License-Identifier: MIT
// The cross-promotion panel through the driver: opened from the menu, its input guard, the back key, and
// promoted games installed from an --apps folder of desktop entries.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "e2e_support.h"

namespace {

using e2e::ScriptRun;

// The four dumps follow the panel through its slide, a tap made during the slide, the moment it
// takes input and the back key. The open and interactable flags are separate because the panel is
// open before it can be used.
TEST(PromoE2E, OpensFromTheMenuWaitsForTheSlideAndClosesWithTheBackKey) {
    ScriptRun r = e2e::RunText(e2e::ScriptText("promo_panel.tbs"), {});
    ASSERT_EQ(r.exit, 0) << r.err;
    auto d = r.dumps();
    ASSERT_EQ(d.size(), 4u);
    const auto& sliding = d[0]["promo"];
    EXPECT_EQ(sliding["open"], true);
    EXPECT_EQ(sliding["interactable"], false);
    // The total is seven while the list below has six entries; the featured game is reported in a
    // field of its own.
    EXPECT_EQ(sliding["counter"], "0/7");
    EXPECT_EQ(sliding["featured"], "org.tinbounce.pocketorbit");
    ASSERT_EQ(sliding["games"].size(), 6u);
    EXPECT_EQ(sliding["games"][0],
              nlohmann::json({{"id", "org.tinbounce.marblemarsh"}, {"tag", -1}, {"installed", false}, {"enabled", true}}))
        << "no store answers headless: every game stays available";
    EXPECT_EQ(d[1]["promo"]["open"], true) << "a tap during the slide does nothing";
    EXPECT_EQ(d[2]["promo"]["interactable"], true);
    EXPECT_EQ(d[3]["promo"]["open"], false);
    // The raw output is searched with the quotes included, so a quit line anywhere in the run is
    // caught.
    EXPECT_FALSE(r.out.find("\"quit\"") != std::string::npos) << "the back key closed the panel, not the game";
}

// The desktop file's name is the game's id plus the suffix, which is how the entry is matched to a
// game in the panel.
TEST(PromoE2E, AGameInstalledInTheAppsFolderCountsAndLaunches) {
    e2e::DataDir apps;
    // The space in the path makes the quotes in the Exec line necessary: without them touch would
    // receive two arguments and the expected file would never appear.
    const std::string mark = apps.path() + "/ferry started";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the run reads the folder.
    std::ofstream(apps.path() + "/org.tinbounce.skyferry.desktop")
        << "[Desktop Entry]\nType=Application\nName=Sky Ferry\nExec=touch \"" << mark << "\"\n";
    app::HeadlessOptions o;
    o.appsDir = apps.path();
    // The half second gives the slide time to end, as the panel takes no input while it moves.
    ScriptRun r = e2e::RunText("click btn_promo\nwait 0.5\ndump\nclick promo_game_1\ndump\n", o);
    ASSERT_EQ(r.exit, 0) << r.err;
    auto d = r.dumps();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["promo"]["counter"], "1/7");
    EXPECT_EQ(d[0]["promo"]["games"][1]["id"], "org.tinbounce.skyferry");
    EXPECT_EQ(d[0]["promo"]["games"][1]["installed"], true);
    EXPECT_EQ(d[0]["promo"]["games"][1]["tag"], 2) << "an installed game gets no store check";
    EXPECT_EQ(d[1]["promo"]["open"], false) << "a launch closes the panel at once";
    // The launched program runs on its own and may finish after the script does. The loop looks up
    // to 200 times, 10 ms apart, which is about two seconds, and stops as soon as the file exists.
    for (int i = 0; i < 200 && !std::filesystem::exists(mark); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(mark)) << "the desktop entry's program was started";
}

} // namespace
