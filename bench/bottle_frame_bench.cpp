// SPDX-License-Identifier: MIT
// One frame of the bottle scene while the bottle flies (logic and physics, no rendering), and the heap
// allocations such a frame makes (the goal is none).
#include <benchmark/benchmark.h>

#include "support/flight_frames.h"
#include "support/flying_bottle.h"

namespace {

void BM_FrameWhileTheBottleFlies(benchmark::State& state) {
    bench::FlyingBottle game;
    bench::TimeFlightFrames(state, game);
}
BENCHMARK(BM_FrameWhileTheBottleFlies);

} // namespace

BENCHMARK_MAIN();
