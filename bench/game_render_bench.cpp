// SPDX-License-Identifier: MIT
// The game scene as a player sees it, in the off-screen software renderer at 1080 x 1920: one rendered
// frame mid-flight, the heap allocations it makes (malloc family included), the time from start to the
// first rendered frame, and the resident memory of the running game.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

#include "gameplay/game_scene.h"
#include "support/counting_allocator.h"
#include "support/started_game.h"
#include "support/timing.h"

namespace {

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

/// Kick, and let the can fly a little.
void Kick(bench::StartedGame& play) {
    play.PressAndRelease({540, 960}, 200, 20);
}

void BM_RenderedFrameMidFlight(benchmark::State& state) {
    const auto started = std::chrono::steady_clock::now();
    bench::StartedGame play(content::kGameScene, bench::Drawing::EVERY_FRAME);
    const double firstFrameMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    Kick(play);
    int frames = 0;
    long allocations = 0, counted = 0;
    for (auto _ : state) {
        if (++frames % 60 == 0)
            // Keep the can in the air: set the try up again and kick once more.
            bench::OffTheClock(state, [&] {
                game::GameScene::instance->SetupLevel();
                Kick(play);
            });
        allocations += bench::AllocationsIn([&] { play.engine.Frame(bench::kFrameSeconds); });
        ++counted;
    }
    state.counters["allocs/frame"] = double(allocations) / double(counted);
    state.counters["first_frame_ms"] = firstFrameMs;
    state.counters["rss_MiB"] = double(ResidentKiB()) / 1024.0;
}
BENCHMARK(BM_RenderedFrameMidFlight)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
