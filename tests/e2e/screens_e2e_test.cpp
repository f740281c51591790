// SPDX-License-Identifier: MIT
// What a player sees through the driver: the splash handing over to the game, buttons by name, and
// screenshots of the real frame.
#include <SDL.h>
#include <SDL_image.h>

#include <set>

#include "e2e_support.h"

namespace {

using e2e::ScriptRun;

// The dumps fall at 1.8 s and 2.2 s, on either side of the two second mark. Before the change
// there is no game state to report, so the field is null.
TEST(ScreensE2E, TheSplashLoadsTheGameSceneAfterTwoSeconds) {
    app::HeadlessOptions o;
    o.splash = true;
    ScriptRun r = e2e::RunText("wait 1.8\ndump\nwait 0.4\ndump\n", o);
    ASSERT_EQ(r.exit, 0) << r.err;
    auto d = r.dumps();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_TRUE(d[0]["state"].is_null()) << "still the splash";
    EXPECT_EQ(d[1]["state"], "START") << "the game scene has started";
}

// A click on an unknown name is reported as not found and the run still ends with 0, so scripts
// have to read the line to notice it.
TEST(ScreensE2E, ClickingButtonsByName) {
    ScriptRun r = e2e::RunText("click btn_mode\ndump\nclick btn_nowhere\n", {});
    ASSERT_EQ(r.exit, 0) << r.err;
    auto d = r.dumps();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]["mode"], 1);
    EXPECT_EQ(d[0]["texts"]["modes"], "QUICK MODE");
    EXPECT_EQ(d[0]["scenes"], nlohmann::json::array()) << "no overlay over the game";
    EXPECT_EQ(r.lines.back(), nlohmann::json({{"click", "btn_nowhere"}, {"found", false}}));
}

// One dump often shows two effects, the closing of one screen and the action of the next button.
// In d[1] the shop has closed and the sound is already muted; in d[2] the sound is back and the
// leaderboard is open.
TEST(ScreensE2E, EveryMenuButtonTappedThroughThePointerActs) {
    ScriptRun r = e2e::RunText(e2e::ScriptText("menu_taps.tbs"), {});
    ASSERT_EQ(r.exit, 0) << r.err;
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 8u) << r.out;
    EXPECT_TRUE(d[0]["shown"]["shop"]);
    EXPECT_FALSE(d[1]["shown"]["shop"]) << "its back closes it";
    EXPECT_TRUE(d[1]["muted"]);
    EXPECT_FALSE(d[2]["muted"]);
    EXPECT_TRUE(d[2]["shown"]["leaderboard"]);
    EXPECT_FALSE(d[3]["shown"]["leaderboard"]);
    EXPECT_TRUE(d[3]["shown"]["achievements"]);
    EXPECT_FALSE(d[4]["shown"]["achievements"]);
    EXPECT_TRUE(d[4]["promo"]["open"]);
    EXPECT_FALSE(d[5]["promo"]["open"]);
    EXPECT_EQ(d[6]["scene"], "bottle");
    EXPECT_EQ(d[7]["scene"], "kick") << "the back key returns";
    // The check covers every dump, so a tap that leaked through to the game at any step is caught
    // even if the button itself worked.
    for (const auto& dump : d) EXPECT_EQ(dump["attempts"], 0) << "no tap reached the play control";
}

// The picture is written by the driver and read back from disk, so the test covers the saved file
// and not only the frame in memory.
TEST(ScreensE2E, AScreenshotHasTheScreensSizeAndIsNotBlank) {
    e2e::DataDir dir;
    const std::string path = dir.path() + "/shot.png";
    app::HeadlessOptions o;
    o.screenWidth = 720;
    o.screenHeight = 1280;
    ScriptRun r = e2e::RunText("press\nwait 3.2\nrelease\nframes 40\nscreenshot " + path + "\n", o);
    ASSERT_EQ(r.exit, 0) << r.err;
    // A failed write shows up only in this field, as the exit code stays 0, so both have to be
    // checked.
    ASSERT_EQ(r.lines.back()["ok"], true);
    SDL_Surface* raw = IMG_Load(path.c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    // The conversion gives every pixel exactly four bytes, whatever format the file was loaded in,
    // which the uint32_t access below depends on. The result is a new surface, so the loaded one
    // can be freed at once.
    SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->w, 720);
    EXPECT_EQ(img->h, 1280);
    // A real picture has many colours: sky, ground, the kicker, the can, the texts.
    std::set<uint32_t> colours;
    const auto* px = static_cast<const uint32_t*>(img->pixels);
    // Every seventh pixel in both directions gives 103 by 183 samples, or 18849. The pitch is in
    // bytes and may include padding, so a row's start is found from pitch / 4 and not from the
    // width.
    for (int y = 0; y < img->h; y += 7)
        for (int x = 0; x < img->w; x += 7) colours.insert(px[y * (img->pitch / 4) + x]);
    EXPECT_GT(colours.size(), 200u);
    SDL_FreeSurface(img);
    // An unwritable path is reported, not fatal.
    ScriptRun bad = e2e::RunText("screenshot /nonexistent/dir/shot.png\ndump\n", o);
    EXPECT_EQ(bad.exit, 0);
    EXPECT_EQ(bad.lines[0]["ok"], false);
    EXPECT_EQ(bad.dumps().size(), 1u);
}

} // namespace
