// SPDX-License-Identifier: MIT
// The reward button blinking over play: one frame rendered at 1080 x 1920 in the off-screen software
// renderer (goal: under 8 ms), and the heap allocations of flight frames while it blinks.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "content/scenes.h"
#include "economy/sponsor_panel.h"
#include "economy/z_rewards_mgr.h"
#include "engine/core/engine.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_image.h"
#include "engine/video/offscreen_renderer.h"
#include "gameplay/game_scene.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
// Our operator new takes from malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

engine::EngineConfig Quiet() {
    engine::EngineConfig c;
    c.logEcho = false;
    return c;
}

void Frames(engine::Engine& e, int n) {
    for (int i = 0; i < n; ++i)
        e.Frame(1.0 / 60);
}

/// Kicks and lets the can fly a little, with the video offer on the reward button (its blink running).
/// The kick is pressed low on the ground, clear of the button: a press on the button would open the
/// sponsor panel and the bench would time that instead.
void KickWithTheButtonUp(engine::Engine& engine) {
    game::GameScene::instance->SetupLevel();
    engine.input().Push({engine::InputEvent::Type::POINTER_DOWN, {540, 1800}});
    Frames(engine, 250);
    engine.input().Push({engine::InputEvent::Type::POINTER_UP, {540, 1800}});
    Frames(engine, 12);
    game::ZRewardsMgr& rewards = *game::ZRewardsMgr::instance;
    if (!rewards.m_objectButtons->activeSelf()) {
        rewards.m_currentIncentifiedAdsTime = 0;
        rewards.ShowRewardSuccess();
    }
}

bool Flying() {
    auto* body = game::GameScene::instance->m_objectCan->GetComponent<engine::RigidBody2D>();
    return game::GameScene::instance->m_ekState == game::KGAME_STATE::KICKED && body->velocity().x > 1;
}

void BM_RenderedFrameRewardButtonBlinking(benchmark::State& state) {
    engine::Engine engine{Quiet()};
    engine::OffscreenRenderer renderer(engine);
    renderer.SetRenderEveryFrame(true);
    engine.SetRenderer(&renderer);
    content::StartGameOrThrow(engine);
    Frames(engine, 1);
    KickWithTheButtonUp(engine);
    const auto* sponsor = engine.scenes().FindObjectOfType<game::SponsorPanel>();
    int frames = 0, sponsorFrames = 0;
    for (auto _ : state) {
        if (++frames % 60 == 0) {
            state.PauseTiming();
            KickWithTheButtonUp(engine);
            state.ResumeTiming();
        }
        engine.Frame(1.0 / 60);
        sponsorFrames += sponsor && sponsor->m_objectPanel->activeInHierarchy();
    }
    // The frames timed should be play with the button up, never the sponsor panel.
    state.counters["sponsor_frames"] = double(sponsorFrames);
    state.counters["button_shown"] = game::ZRewardsMgr::instance->m_objectButtons->activeSelf() ? 1 : 0;
}
BENCHMARK(BM_RenderedFrameRewardButtonBlinking)->Unit(benchmark::kMillisecond);

void BM_FlightFrameRewardButtonBlinking(benchmark::State& state) {
    engine::Engine engine{Quiet()};
    content::StartGameOrThrow(engine);
    Frames(engine, 1);
    KickWithTheButtonUp(engine);
    long allocations = 0, frames = 0, blinkFrames = 0, blinkAllocs = 0;
    for (auto _ : state) {
        if (!Flying()) {
            state.PauseTiming();
            KickWithTheButtonUp(engine);
            state.ResumeTiming();
        }
        const engine::Color before = game::ZRewardsMgr::instance->m_imageButton->color();
        const long made0 = g_allocations.load(std::memory_order_relaxed);
        engine.Frame(1.0 / 60);
        const long made = g_allocations.load(std::memory_order_relaxed) - made0;
        if (Flying()) {
            allocations += made;
            ++frames;
            const bool blinked = !(game::ZRewardsMgr::instance->m_imageButton->color() == before);
            blinkFrames += blinked;
            if (blinked)
                blinkAllocs += made;
        }
    }
    state.counters["flight_frames"] = double(frames);
    state.counters["blink_steps"] = double(blinkFrames);
    state.counters["allocs_in_flight"] = double(allocations);
    state.counters["allocs_in_blink_frames"] = double(blinkAllocs);
}
BENCHMARK(BM_FlightFrameRewardButtonBlinking);

} // namespace

BENCHMARK_MAIN();
