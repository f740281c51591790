// SPDX-License-Identifier: MIT
// The frames of each play style around its landings, once the style has been played for a minute: the
// kick game's scores and misses, the bottle's landings and throws into the water, the runner's strikes,
// the runners it sends onto the street and the ones that get away. Logic and physics (argument 0);
// the preferences are on disk, so the saves of a verdict are real ones. Argument 1 draws every frame too.
//
// Counters: `frames` timed, `landings` among them (scores plus misses), the heap allocations per landing
// frame and per frame of any kind, those of the second half of the frames in all (the goal for each is
// none), and the mean time of a landing frame.
// Set TB_ALLOC_TRACE=1 to have each allocation of a timed frame print its call stack.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "support/counting_allocator.h"
#include "support/played_styles.h"

namespace {

// Ten minutes of play after the minute that comes first: a hundred kicks or so. Drawn, two minutes.
constexpr int kTimedFrames = 36000, kDrawnFrames = 7200;

struct Tally {
    long frames = 0, allocations = 0;
    double seconds = 0;
    void Add(long made, double took) {
        ++frames;
        allocations += made;
        seconds += took;
    }
};

// `kick`: the frames must hold a score and a miss; `runner`: a runner coming onto the street as well.
template <class Player> void TimeLandingFrames(benchmark::State& state, Player& player, bool kick, bool runner) {
    const long timed = state.max_iterations;
    bench::PlayFor(player, 60);
    Tally all, landings, scores, misses, spawns, hits, late;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        player.Act();
        long made = 0;
        const auto start = Clock::now();
        {
            bench::AllocationTrace trace;
            made = bench::AllocationsIn([&] { player.Frame(); });
        }
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        const bench::FrameEvents e = player.Events();
        all.Add(made, took);
        if (all.frames > timed / 2) late.Add(made, took);
        if (e.landing) landings.Add(made, took);
        if (e.score) scores.Add(made, took);
        if (e.miss) misses.Add(made, took);
        if (e.spawn) spawns.Add(made, took);
        if (e.hit) hits.Add(made, took);
    }
    auto per = [](const Tally& t) { return double(t.allocations) / double(t.frames ? t.frames : 1); };
    state.counters["frames"] = double(all.frames);
    state.counters["landings"] = double(landings.frames);
    state.counters["scores"] = double(scores.frames);
    state.counters["misses"] = double(misses.frames);
    state.counters["allocs/frame"] = per(all);
    state.counters["allocs/landing"] = per(landings);
    // A buffer that grows to its size for good allocates once, early; what the second half of the frames
    // allocates is what play keeps allocating.
    state.counters["allocs_late"] = double(late.allocations);
    state.counters["landing_us"] = landings.frames ? landings.seconds / double(landings.frames) * 1e6 : 0;
    if (runner) {
        state.counters["spawns"] = double(spawns.frames);
        state.counters["allocs/spawn"] = per(spawns);
        state.counters["hits"] = double(hits.frames);
        state.counters["allocs/hit"] = per(hits);
    }
    // Frames without the moment the bench is named for would be timed instead.
    if (landings.frames == 0) state.SkipWithError("no landing in the timed frames");
    else if ((kick || runner) && (scores.frames == 0 || misses.frames == 0))
        state.SkipWithError(("the timed frames lack a score or a miss: " + std::to_string(scores.frames) + " scores, " +
                             std::to_string(misses.frames) + " misses")
                                .c_str());
    else if (runner && spawns.frames == 0) state.SkipWithError("no runner came onto the street");
}

// Argument 1: each frame drawn by the off-screen software renderer at 1080 x 1920 as well.
bench::Drawing DrawingOf(const benchmark::State& state) {
    return state.range(0) ? bench::Drawing::EVERY_FRAME : bench::Drawing::NONE;
}

void BM_KickLandingFrames(benchmark::State& state) {
    bench::KickPlayer player(DrawingOf(state));
    TimeLandingFrames(state, player, true, false);
}
BENCHMARK(BM_KickLandingFrames)->Arg(0)->Iterations(kTimedFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KickLandingFrames)->Arg(1)->Iterations(kDrawnFrames)->Unit(benchmark::kMicrosecond);

void BM_BottleLandingFrames(benchmark::State& state) {
    bench::BottlePlayer player(DrawingOf(state));
    TimeLandingFrames(state, player, false, false);
}
BENCHMARK(BM_BottleLandingFrames)->Arg(0)->Iterations(kTimedFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BottleLandingFrames)->Arg(1)->Iterations(kDrawnFrames)->Unit(benchmark::kMicrosecond);

void BM_RunnerLandingFrames(benchmark::State& state) {
    bench::RunnerPlayer player(DrawingOf(state));
    TimeLandingFrames(state, player, false, true);
}
BENCHMARK(BM_RunnerLandingFrames)->Arg(0)->Iterations(kTimedFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunnerLandingFrames)->Arg(1)->Iterations(kDrawnFrames)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
