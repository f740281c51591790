// SPDX-License-Identifier: MIT
// One frame of the bottle scene while the bottle flies (logic and physics, no rendering), and the heap
// allocations such a frame makes (the goal is none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "actors/bottle_control.h"
#include "actors/water_bottle.h"
#include "content/scenes.h"
#include "engine/core/engine.h"
#include "gameplay/game_scene.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Our operator new takes from malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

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
        const long before = g_allocations.load(std::memory_order_relaxed);
        game.engine.Frame(1.0 / 60);
        const long made = g_allocations.load(std::memory_order_relaxed) - before;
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
