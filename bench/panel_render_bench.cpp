// SPDX-License-Identifier: MIT
// Each of the game scene's panels open, in the off-screen software renderer at 1080 x 1920: one whole
// rendered frame of the screen (goal: at most 4 ms, and at most 1.5 times the kick screen's frame, which
// is timed beside them), and the heap allocations of such frames (the goal is none). The shop and the
// promotion panel have benches of their own as well (scrolled, dragged).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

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
    // Drawn from kept pictures (panels, copies), the frame must be the one a renderer drawing the scene
    // anew shows.
    {
        const engine::Image steady = play->renderer->DrawNow();
        engine::OffscreenRenderer fresh{play->engine};
        fresh.DrawNow();
        const engine::Image anew = fresh.DrawNow();
        size_t differ = 0, most = 0;
        for (size_t i = 0; i < steady.bytes().size() && steady.bytes().size() == anew.bytes().size(); ++i)
            if (i % 4 != 3 && steady.bytes()[i] != anew.bytes()[i]) {
                ++differ;
                most = std::max(most, size_t(std::abs(int(steady.bytes()[i]) - int(anew.bytes()[i]))));
            }
        if (differ > 0) {
            state.SkipWithError(("the steady frame differs from one drawn anew in " + std::to_string(differ) +
                                 " channels, by up to " + std::to_string(most))
                                    .c_str());
            return;
        }
        state.counters["kept panels"] = play->renderer->KeptPanelsDrawn();
    }
    long allocations = 0, frames = 0;
    for (auto _ : state) {
        allocations += bench::AllocationsIn([&] {
            bench::AllocationTrace trace; // backtraces of the frame's allocations, when TB_ALLOC_TRACE asks
            play->engine.Frame(bench::kFrameSeconds);
        });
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
