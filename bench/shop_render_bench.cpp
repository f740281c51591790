// SPDX-License-Identifier: MIT
// The game scene with the shop panel open, in the off-screen software renderer at 1080 x 1920: one
// rendered frame (goal: under 8 ms), with the list at the top and scrolled to the balls.
#include <benchmark/benchmark.h>

#include "content/scenes.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/video/offscreen_renderer.h"
#include "gameplay/game_scene.h"

namespace {

void BM_RenderedFrameShopOpen(benchmark::State& state) {
    engine::EngineConfig config;
    config.logEcho = false;
    config.screenWidth = 1080;
    config.screenHeight = 1920;
    engine::Engine engine{config};
    engine::OffscreenRenderer renderer(engine);
    renderer.SetRenderEveryFrame(true);
    engine.SetRenderer(&renderer);
    content::StartGameOrThrow(engine);
    engine.Frame(1.0 / 60);
    game::GameScene::instance->AddCoins(400, false);
    game::GameScene::instance->ShowShop();
    if (state.range(0) == 1)
        if (auto* list = engine.scenes().Find("list"))
            if (auto* view = list->GetComponent<engine::ScrollRect>())
                view->SetVerticalNormalizedPosition(0);
    for (int i = 0; i < 10; ++i)
        engine.Frame(1.0 / 60); // rasterise every picture once, off the clock
    for (auto _ : state)
        engine.Frame(1.0 / 60);
}
BENCHMARK(BM_RenderedFrameShopOpen)->Arg(0)->Arg(1)->ArgName("scrolled")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
