// SPDX-License-Identifier: MIT
// One frame of the bottle scene while the bottle flies (logic and physics, no rendering), and the heap
// allocations such a frame makes (the goal is none); the set-up of a try at a stored level, low or as
// high as a level goes (the goal: well under a millisecond at any level).
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "gameplay/game_scene.h"

#include "support/flight_frames.h"
#include "support/flying_bottle.h"
#include "support/timing.h"

namespace {

void BM_FrameWhileTheBottleFlies(benchmark::State& state) {
    bench::FlyingBottle game;
    bench::TimeFlightFrames(state, game);
}
BENCHMARK(BM_FrameWhileTheBottleFlies);

void BM_SetUpAtStoredLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    bench::StartedGame game(content::kBottleScene, bench::Drawing::NONE,
                            [level](engine::Engine& engine) { engine.prefs().SetInt("LevelBottle", level); });
    game::GameScene& gs = *game::GameScene::instance;
    for (auto _ : state) {
        gs.SetupLevel();
        bench::OffTheClock(state, [&] { game.Frames(1); }); // as in play, frames pass between set-ups
    }
    state.counters["level"] = static_cast<double>(gs.GetLevel());
}
BENCHMARK(BM_SetUpAtStoredLevel)->Arg(0)->Arg(299)->Arg(1000000)->Arg(2147483646)->Arg(2147483647)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
