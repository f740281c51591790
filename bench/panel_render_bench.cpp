// SPDX-License-Identifier: MIT
// Each of the game scene's panels open, in the off-screen software renderer at 1080 x 1920: one whole
// rendered frame of the screen (goal: at most 4 ms, and at most 1.5 times the kick screen's frame, which
// is timed beside them), and the heap allocations of such frames (the goal is none). The shop and the
// promotion panel have benches of their own as well (scrolled, dragged).
#include <benchmark/benchmark.h>

#include <memory>

#include "content/services_builder.h"
#include "engine/scene/scene_object.h"
#include "gameplay/game_scene.h"
#include "platform/rewarded_video/desktop_rewarded_video.h"
#include "promo/z_playnook.h"
#include "support/counting_allocator.h"
#include "support/open_promo_panel.h"
#include "support/started_game.h"

namespace {

enum Screen { KICK, BOARD, ACHIEVEMENTS, CONSENT, SPONSOR, SHOP, PROMO };

/// The object that shows while the screen is open, so a screen that failed to open fails the bench.
const char* ShownObject(int screen) {
    switch (screen) {
    case BOARD:
    case ACHIEVEMENTS: return "dim"; // the service screens' shade
    case CONSENT: return "PrivacyPanel";
    case SPONSOR: return "sponsor";
    default: return nullptr;
    }
}

void BM_RenderedScreen(benchmark::State& state) {
    const int screen = int(state.range(0));
    content::ServicesOptions::showConsentWhenMissing() = screen == CONSENT;
    std::unique_ptr<bench::StartedGame> play;
    if (screen == PROMO)
        play = std::make_unique<bench::OpenPromoPanel>(bench::Drawing::EVERY_FRAME);
    else
        play = std::make_unique<bench::StartedGame>(content::kGameScene, bench::Drawing::EVERY_FRAME, [&](auto& e) {
            if (screen == SPONSOR)
                e.platform().SetVideo(std::make_unique<engine::DesktopRewardedVideo>(e.platform()));
        });
    content::ServicesOptions::showConsentWhenMissing() = false;
    game::GameScene& gs = *game::GameScene::instance;
    switch (screen) {
    case BOARD: gs.OpenLeaderboard(); break;
    case ACHIEVEMENTS: gs.OpenAchievements(); break;
    case SPONSOR: play->engine.platform().video().Show("bench", [](engine::VideoResult) {}); break;
    case SHOP:
        gs.AddCoins(400, false);
        gs.ShowShop();
        break;
    default: break;
    }
    play->Frames(60); // opened, faded in, every picture made
    if (const char* name = ShownObject(screen)) {
        const engine::SceneObject* shown = play->engine.scenes().Find(name);
        if (!shown || !shown->activeInHierarchy()) {
            state.SkipWithError("the screen did not open");
            return;
        }
    }
    long allocations = 0, frames = 0;
    for (auto _ : state) {
        allocations += bench::AllocationsIn([&] { play->engine.Frame(bench::kFrameSeconds); });
        ++frames;
    }
    state.counters["allocs/frame"] = double(allocations) / double(frames ? frames : 1);
}
BENCHMARK(BM_RenderedScreen)
    ->ArgName("screen")
    ->DenseRange(KICK, PROMO)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
