// SPDX-License-Identifier: MIT
// One frame of the runner scene with 10 runners on the street and 5 droppings falling (logic and
// physics, no rendering), and the heap allocations such a frame makes (the goal is none).
#include <benchmark/benchmark.h>

#include "support/busy_street.h"
#include "support/counting_allocator.h"
#include "support/timing.h"

namespace {

void BM_RunnerFrameTenRunnersFiveDroppings(benchmark::State& state) {
    bench::BusyStreet street;
    long allocations = 0, frames = 0;
    for (auto _ : state) {
        if (!street.busy())
            bench::OffTheClock(state, [&] { street.Refill(); });
        allocations += bench::AllocationsIn([&] { street.engine.Frame(bench::kFrameSeconds); });
        ++frames;
    }
    state.counters["busy"] = street.busy() ? 1 : 0;
    state.counters["allocs/frame"] = double(allocations) / double(frames ? frames : 1);
}
BENCHMARK(BM_RunnerFrameTenRunnersFiveDroppings);

} // namespace

BENCHMARK_MAIN();
