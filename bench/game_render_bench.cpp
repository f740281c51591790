// SPDX-License-Identifier: MIT
// The game scene as a player sees it, in the off-screen software renderer at 1080 x 1920: one rendered
// frame mid-flight, the heap allocations it makes (malloc family included), the time from start to the
// first rendered frame, and the resident memory of the running game.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

#include "content/scenes.h"
#include "engine/core/engine.h"
#include "engine/video/offscreen_renderer.h"
#include "gameplay/game_scene.h"
#include "support/counting_allocator.h"

namespace {

engine::EngineConfig Quiet() {
    engine::EngineConfig c;
    c.logEcho = false;
    return c;
}

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

void BM_RenderedFrameMidFlight(benchmark::State& state) {
    const auto started = std::chrono::steady_clock::now();
    engine::Engine engine{Quiet()};
    engine::OffscreenRenderer renderer(engine);
    renderer.SetRenderEveryFrame(true);
    engine.SetRenderer(&renderer);
    content::StartGameOrThrow(engine);
    engine.Frame(1.0 / 60);
    const double firstFrameMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    // Kick, and let the can fly a little.
    engine.input().Push({engine::InputEvent::Type::POINTER_DOWN, {540, 960}});
    for (int i = 0; i < 200; ++i) engine.Frame(1.0 / 60);
    engine.input().Push({engine::InputEvent::Type::POINTER_UP, {540, 960}});
    for (int i = 0; i < 20; ++i) engine.Frame(1.0 / 60);
    int frames = 0;
    long allocations = 0, counted = 0;
    for (auto _ : state) {
        if (++frames % 60 == 0) {
            // Keep the can in the air: set the try up again and kick once more, off the clock.
            state.PauseTiming();
            game::GameScene::instance->SetupLevel();
            engine.input().Push({engine::InputEvent::Type::POINTER_DOWN, {540, 960}});
            for (int i = 0; i < 200; ++i) engine.Frame(1.0 / 60);
            engine.input().Push({engine::InputEvent::Type::POINTER_UP, {540, 960}});
            for (int i = 0; i < 20; ++i) engine.Frame(1.0 / 60);
            state.ResumeTiming();
        }
        const long before = bench::Allocations();
        engine.Frame(1.0 / 60);
        allocations += bench::Allocations() - before;
        ++counted;
    }
    state.counters["allocs/frame"] = double(allocations) / double(counted);
    state.counters["first_frame_ms"] = firstFrameMs;
    state.counters["rss_MiB"] = double(ResidentKiB()) / 1024.0;
}
BENCHMARK(BM_RenderedFrameMidFlight)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
