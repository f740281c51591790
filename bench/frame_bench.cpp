// SPDX-License-Identifier: MIT
// One frame of the game scene while the can flies (logic and physics, no rendering), and the heap
// allocations such a frame makes (the goal is none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "content/scenes.h"
#include "engine/core/engine.h"
#include "engine/physics/rigid_body_2d.h"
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

/// A game with the can in the air: a strong kick, a few frames after it left the kicker.
struct FlyingCan {
    engine::Engine engine{Quiet()};
    FlyingCan() {
        content::StartGameOrThrow(engine);
        engine.Frame(1.0 / 60);
        Reset();
    }
    void Reset() {
        auto& gs = *game::GameScene::instance;
        gs.SetupLevel();
        engine.input().Push({engine::InputEvent::Type::POINTER_DOWN, {540, 1100}});
        for (int i = 0; i < 250; ++i) engine.Frame(1.0 / 60);
        engine.input().Push({engine::InputEvent::Type::POINTER_UP, {540, 1100}});
        for (int i = 0; i < 12; ++i) engine.Frame(1.0 / 60);
    }
    bool flying() {
        auto* body = game::GameScene::instance->m_objectCan->GetComponent<engine::RigidBody2D>();
        return game::GameScene::instance->m_ekState == game::KGAME_STATE::KICKED && body->velocity().x > 1;
    }
};

void BM_FrameWhileTheCanFlies(benchmark::State& state) {
    FlyingCan game;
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
        // Only frames that are all flight count: the verdict frame is another moment of the game.
        if (game.flying()) {
            allocations += made;
            ++frames;
        }
    }
    state.counters["flight_frames"] = double(frames);
    state.counters["allocs_in_flight"] = double(allocations);
}
BENCHMARK(BM_FrameWhileTheCanFlies);

} // namespace

BENCHMARK_MAIN();
