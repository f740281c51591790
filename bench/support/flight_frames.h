// SPDX-License-Identifier: MIT
// The measuring loop of the in-flight frame benches: one frame per iteration while the thrown object
// flies, set up again outside the timing when a flight ends.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "support/counting_allocator.h"
#include "support/started_game.h"
#include "support/timing.h"

namespace bench {

/// Times one frame per iteration of `game`, which has an `engine`, `flying()` and `Reset()` (the same
/// flight again). Only frames that are all flight count (the landing frame is another moment of the
/// game): the counters `flight_frames` and `allocs_in_flight` give how many there were and the heap
/// allocations, malloc family included, they made between them.
template <class Game> void TimeFlightFrames(benchmark::State& state, Game& game) {
    long allocations = 0, frames = 0, resets = 0;
    for (auto _ : state) {
        if (!game.flying()) {
            OffTheClock(state, [&] { game.Reset(); });
            ++resets;
            // Idle frames would be timed instead: a reset that gives no flight fails the bench.
            if (!game.flying()) {
                state.SkipWithError(("reset " + std::to_string(resets) + " gave no flight").c_str());
                break;
            }
        }
        const long made = AllocationsIn([&] { game.engine.Frame(kFrameSeconds); });
        if (game.flying()) {
            allocations += made;
            ++frames;
        }
    }
    state.counters["flight_frames"] = double(frames);
    state.counters["resets"] = double(resets);
    state.counters["allocs_in_flight"] = double(allocations);
}

} // namespace bench
