// SPDX-License-Identifier: MIT
// Every screen the game can show, at every screen size, looked at as a player would: the texts fit and
// can be read, nothing overlaps or lies off the screen, the controls keep clear of one another and of
// the play area, and the scenery fills the screen. One line per failure, naming the state, the size,
// the object and the measure.
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>

#include "e2e_support.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_text.h"
#include "engine/video/png_file.h"
#include "legibility_check.h"

namespace {

struct Size {
    int w, h;
};
void PrintTo(const Size& s, std::ostream* os) { *os << s.w << "x" << s.h; }

struct State {
    const char* name;
    /// The saved game the run starts from.
    std::map<std::string, int> saved;
    const char* script;
    const char* scene = "kick";
    bool privacy = false;
    /// The play area is checked: play goes on (no panel open).
    bool play = false;
};

constexpr int kMaxCoins = 999999999;
constexpr int kMaxInt = 2147483647;

// The widest texts the game can show: the most coins a balance holds, the highest level a mode reaches.
const std::map<std::string, int> kRich{{"Hit", kMaxCoins}};
const std::map<std::string, int> kRichHigh{{"Hit", kMaxCoins}, {"Level", kMaxInt}};
// All the kickers bought but the last (the shop is never offered then) and the most coins.
const std::map<std::string, int> kSaving{{"Hit", kMaxCoins}, {"currentPurchaseCount", 19}};

std::map<std::string, int> With(std::map<std::string, int> base, std::map<std::string, int> more) {
    for (auto& [k, v] : more) base[k] = v;
    return base;
}

// A reward offer due: online, the timers run out while the game waits.
#define REWARD_DUE "online yes\nbackground\nforeground\nvideo finished\nwait 90\n"
#define SHORT_MISS "press\nwait 1\nrelease\nuntil-judged\n"

const std::vector<State>& States() {
    static const std::vector<State> states = {
        {"kick_idle", kRichHigh, "frames 2\n", "kick", false, true},
        {"kick_charging", kRichHigh, "press\nwait 1.5\n", "kick", false, true},
        {"kick_scored", With(kRich, {{"Hit", kMaxCoins - 1}}), "press\nwait 3.2\nrelease\nuntil-judged\nwait 0.4\n",
         "kick", false, true},
        {"kick_miss_reward", With(kSaving, {{"Level", 5}}), REWARD_DUE SHORT_MISS "frames 30\n", "kick", false, true},
        {"kick_watch_video", With(kSaving, {{"Level", 4}}), REWARD_DUE SHORT_MISS "wait 0.6\n", "kick", false, true},
        {"kick_offers_later", With(kSaving, {{"Level", 4}}), REWARD_DUE SHORT_MISS "wait 2.5\n", "kick", false, true},
        {"kick_continue", With(kSaving, {{"Level", 3}}),
         "video finished\n" SHORT_MISS "wait 0.6\nclick btn_watch_video\nframes 2\n", "kick", false, true},
        {"kick_unlock_badge", kRich, "wait 56\n" SHORT_MISS "wait 1.05\n", "kick", false, true},
        {"shop_top", kRich, "click btn_shop\nframes 30\n"},
        {"shop_balls", kRich, "click btn_shop\nframes 5\nscroll list -40\nframes 30\n"},
        {"shop_unlock_banner", kRich, "wait 56\n" SHORT_MISS "wait 2.6\nframes 30\n"},
        {"sponsor_panel", With(kSaving, {{"Level", 5}}),
         "online yes\nbackground\nforeground\nvideo panel\nwait 90\n" SHORT_MISS "click btn_reward\nwait 1\n"},
        {"leaderboard_classic", With(kRich, {{"Mode", 0}, {"Level", kMaxInt}}),
         SHORT_MISS "wait 1.5\nclick btn_leaderboard\nframes 30\n"},
        {"leaderboard_quick", With(kRich, {{"Mode", 1}, {"LevelQuick", kMaxInt}}),
         SHORT_MISS "wait 1.5\nclick btn_leaderboard\nframes 30\n"},
        {"leaderboard_endless", With(kRich, {{"Mode", 2}, {"LevelEndless", kMaxInt}}),
         SHORT_MISS "wait 1.5\nclick btn_leaderboard\nframes 30\n"},
        {"leaderboard_endless_quick", With(kRich, {{"Mode", 3}, {"LevelEndlessQuick", kMaxInt}}),
         SHORT_MISS "wait 1.5\nclick btn_leaderboard\nframes 30\n"},
        {"achievements", With(kRich, {{"Attempts", 99}, {"attempts", 99}}),
         SHORT_MISS "wait 1.5\nclick btn_achievements\nframes 30\n"},
        {"consent", {}, "frames 30\n", "kick", true},
        {"promo_first", kRich, "click btn_promo\nwait 0.6\n"},
        {"promo_second", kRich, "click btn_promo\nwait 0.6\nclick promo_close\nwait 0.6\nclick btn_promo\nwait 0.6\n"},
        {"bottle_play", kRich, "press\nwait 0.4\n", "bottle", false, true},
        {"bottle_scored", kRich, "press\nwait 0.6\nrelease\nuntil-judged\nwait 0.3\n", "bottle", false, true},
        {"bottle_miss", kRich, "press\nwait 1.4\nrelease\nuntil-judged\nwait 0.3\n", "bottle", false, true},
        {"runner_play", kRich, "press\nrelease\nwait 2\n", "runner", false, true},
        {"runner_scored", kRich, "press\nrelease\nwait 2\npress\nwait 0.05\nrelease\nwait 1.6\n", "runner", false, true},
        {"runner_miss", kRich, "press\nrelease\nwait 10.5\n", "runner", false, true},
        {"runner_headshot", kRich, "press\nrelease\nwait 3.75\npress\nwait 0.7\nrelease\nwait 0.4\n", "runner", false,
         true},
    };
    return states;
}

const Size kSizes[] = {{540, 960}, {720, 1280}, {1080, 1920}, {1080, 2340}, {1270, 500}};

std::vector<std::string> Actors(const std::string& scene) {
    if (scene == "bottle") return {"Bottle", "Slab"};
    if (scene == "runner") return {"Crowd"};
    return {"Kicker", "KickerLeg", "Can", "HoleHolder"};
}

/// A session standing in `state` on a screen of `size`, its saved game in `dir`.
struct Staged {
    std::ostringstream out, err;
    std::unique_ptr<app::HeadlessSession> session;
};

void Stage(Staged& s, const State& state, Size size, const e2e::DataDir& dir) {
    app::HeadlessOptions o;
    o.dataDir = dir.path();
    o.screenWidth = size.w;
    o.screenHeight = size.h;
    o.scene = state.scene;
    o.privacy = state.privacy;
    if (!state.saved.empty()) {
        // A first run writes the saved game; the state's run starts from it.
        std::string prefs;
        for (const auto& [key, value] : state.saved) prefs += "pref " + key + " " + std::to_string(value) + "\n";
        app::HeadlessOptions first = o;
        first.privacy = false;
        ASSERT_EQ(e2e::RunText(prefs, first).exit, 0);
    }
    s.session = std::make_unique<app::HeadlessSession>(o, s.out, s.err);
    ASSERT_TRUE(s.session->Start()) << s.err.str();
    std::istringstream lines(state.script);
    std::string line;
    while (std::getline(lines, line)) ASSERT_TRUE(s.session->Step(line)) << line << ": " << s.err.str();
}

std::string SizeName(Size s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

class Legibility : public testing::TestWithParam<std::tuple<size_t, Size>> {};

TEST_P(Legibility, EveryTextAndControlCanBeReadAndUsed) {
    const State& state = States()[std::get<0>(GetParam())];
    const Size size = std::get<1>(GetParam());
    e2e::DataDir dir;
    Staged staged;
    Stage(staged, state, size, dir);
    if (HasFatalFailure()) return;
    legibility::Looks looks;
    if (state.play) looks.actors = Actors(state.scene);
    engine::Image frame;
    const std::vector<std::string> failures = legibility::Inspect(*staged.session, looks, &frame);
    const std::string where = std::string(state.name) + " " + SizeName(size);
    for (const std::string& f : failures) std::cout << "LEGIBILITY " << where << " " << f << "\n";
    // A folder for the pictures of what was looked at, when a person wants to see them.
    if (const char* pictures = std::getenv("TB_LEGIBILITY_PICTURES"); pictures && *pictures)
        engine::PngFile::Write(frame, std::string(pictures) + "/" + state.name + "_" + SizeName(size) + ".png");
    staged.session->Finish();
    EXPECT_TRUE(failures.empty()) << failures.size() << " failures in " << where;
}

INSTANTIATE_TEST_SUITE_P(Screens, Legibility,
                         testing::Combine(testing::Range(size_t(0), States().size()), testing::ValuesIn(kSizes)),
                         [](const testing::TestParamInfo<Legibility::ParamType>& p) {
                             return std::string(States()[std::get<0>(p.param)].name) + "_" +
                                    SizeName(std::get<1>(p.param));
                         });

TEST(LegibilityMeasure, ContrastIsTheWcagRatioOfRelativeLuminances) {
    using legibility::ContrastRatio;
    using legibility::Luminance;
    EXPECT_NEAR(ContrastRatio(Luminance({255, 255, 255, 255}), Luminance({0, 0, 0, 255})), 21.0, 1e-9);
    // Yellow on sky, all but unreadable; mid grey on white, just readable as small text.
    EXPECT_NEAR(ContrastRatio(Luminance({0xff, 0xe1, 0x4d, 255}), Luminance({0x73, 0xc6, 0xf5, 255})), 1.45, 0.01);
    EXPECT_NEAR(ContrastRatio(Luminance({0x76, 0x76, 0x76, 255}), Luminance({255, 255, 255, 255})), 4.54, 0.01);
}

} // namespace
