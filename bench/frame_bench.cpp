// SPDX-License-Identifier: MIT
// One frame of the game scene while the can flies (logic and physics, no rendering), and the heap
// allocations such a frame makes, malloc family included (the goal is none).
#include <benchmark/benchmark.h>

#include "support/flight_frames.h"
#include "support/flying_can.h"

namespace {

void BM_FrameWhileTheCanFlies(benchmark::State& state) {
    bench::FlyingCan game;
    bench::TimeFlightFrames(state, game);
}
BENCHMARK(BM_FrameWhileTheCanFlies);

} // namespace

BENCHMARK_MAIN();
