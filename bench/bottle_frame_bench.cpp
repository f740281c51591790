// SPDX-License-Identifier: MIT
// One frame of the bottle scene while the bottle flies (logic and physics, no rendering), and the heap
// allocations such a frame makes (the goal is none).
#include <benchmark/benchmark.h>


#include "actors/bottle_control.h"
#include "actors/water_bottle.h"
#include "content/scenes.h"
#include "support/counting_allocator.h"
#include "engine/core/engine.h"
#include "gameplay/game_scene.h"


namespace {

engine::EngineConfig Quiet() {
    engine::EngineConfig c;
    c.logEcho = false;
    return c;
}

/// The bottle scene with the bottle in the air: a long throw, a few frames after the release.
struct FlyingBottle {
    engine::Engine engine{Quiet()};
    game::BottleControl* control = nullptr;
    FlyingBottle() {
        content::StartGameOrThrow(engine, content::kBottleScene);
        engine.Frame(1.0 / 60);
        control = engine.scenes().FindObjectOfType<game::BottleControl>();
        Reset();
    }
    void Reset() {
        auto& gs = *game::GameScene::instance;
        engine.tweens().CancelAll();
        gs.SetupLevel();
        gs.m_ekState = game::KGAME_STATE::IDLE;
        engine.Frame(1.0 / 60);
        control->Throw(1.0f); // the longest throw: the longest flight
        for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60);
    }
    bool flying() const {
        return game::GameScene::instance->m_ekState == game::KGAME_STATE::KICKED &&
               game::WaterBottle::Instance->isFlipped == 1;
    }
};

void BM_FrameWhileTheBottleFlies(benchmark::State& state) {
    FlyingBottle game;
    long allocations = 0, frames = 0;
    for (auto _ : state) {
        if (!game.flying()) {
            state.PauseTiming();
            game.Reset();
            state.ResumeTiming();
        }
        const long before = bench::Allocations();
        game.engine.Frame(1.0 / 60);
        const long made = bench::Allocations() - before;
        // Only frames that are all flight count: the touchdown frame is another moment of the game.
        if (game.flying()) {
            allocations += made;
            ++frames;
        }
    }
    state.counters["flight_frames"] = double(frames);
    state.counters["allocs_in_flight"] = double(allocations);
}
BENCHMARK(BM_FrameWhileTheBottleFlies);

} // namespace

BENCHMARK_MAIN();
