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
    long allocations = 0, frames = 0, runners = 0;
    for (auto _ : state) {
        if (!street.busy()) {
            bench::OffTheClock(state, [&] { street.Refill(); });
            // An empty street would be timed instead.
            if (!street.busy()) {
                state.SkipWithError("the street could not be filled again");
                break;
            }
        }
        allocations += bench::AllocationsIn([&] { street.engine.Frame(bench::kFrameSeconds); });
        ++frames;
        runners += street.scene->AliveEnemies();
    }
    // Every timed frame starts with the ten runners and the droppings in the air: this says how many
    // runners the frames had on average, by their end.
    state.counters["runners"] = double(runners) / double(frames ? frames : 1);
    state.counters["allocs/frame"] = double(allocations) / double(frames ? frames : 1);
}
BENCHMARK(BM_RunnerFrameTenRunnersFiveDroppings);

} // namespace

BENCHMARK_MAIN();
