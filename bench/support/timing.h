// SPDX-License-Identifier: MIT
// Steps of the measuring loops the benches share.
#pragma once

#include <benchmark/benchmark.h>

namespace bench {

/// Runs `work` with the clock stopped: the set-up between timed frames.
template <class Work> void OffTheClock(benchmark::State& state, Work&& work) {
    state.PauseTiming();
    work();
    state.ResumeTiming();
}

} // namespace bench
