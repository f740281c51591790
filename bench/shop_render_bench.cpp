// SPDX-License-Identifier: MIT
// The game scene with the shop panel open, in the off-screen software renderer at 1080 x 1920: one
// rendered frame (goal: under 8 ms), with the list at the top and scrolled to the balls.
#include <benchmark/benchmark.h>

#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "gameplay/game_scene.h"
#include "support/started_game.h"

namespace {

void BM_RenderedFrameShopOpen(benchmark::State& state) {
    bench::StartedGame play(content::kGameScene, bench::Drawing::EVERY_FRAME);
    game::GameScene::instance->AddCoins(400, false);
    game::GameScene::instance->ShowShop();
    if (state.range(0) == 1)
        if (auto* list = play.engine.scenes().Find("list"))
            if (auto* view = list->GetComponent<engine::ScrollRect>())
                view->SetVerticalNormalizedPosition(0);
    play.Frames(10); // rasterise every picture once, off the clock
    for (auto _ : state)
        play.engine.Frame(bench::kFrameSeconds);
}
BENCHMARK(BM_RenderedFrameShopOpen)->Arg(0)->Arg(1)->ArgName("scrolled")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
