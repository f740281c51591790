// SPDX-License-Identifier: MIT
// Simulated kicks per second of the level solver on one core (one worker process).
#include <benchmark/benchmark.h>

#include "tools/level_solver.h"

static void BM_SolverKicksOneCore(benchmark::State& state) {
    tools::SolverOptions options;
    options.firstLevel = 1;
    options.lastLevel = 4;
    options.stepMs = 100;
    options.workers = 1;
    long kicks = 0;
    double seconds = 0;
    for (auto _ : state) {
        tools::SolverReport report = tools::Solve(options);
        kicks += report.kicks;
        seconds += report.seconds;
    }
    state.counters["kicks_per_second"] = double(kicks) / seconds;
}
BENCHMARK(BM_SolverKicksOneCore)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
