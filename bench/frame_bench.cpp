// SPDX-License-Identifier: MIT
// One frame of the game scene while the can flies (logic and physics, no rendering), and the heap
// allocations such a frame makes, malloc family included (the goal is none).
#include <benchmark/benchmark.h>

#include "support/counting_allocator.h"
#include "support/flying_can.h"

namespace {

void BM_FrameWhileTheCanFlies(benchmark::State& state) {
    bench::FlyingCan game;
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
