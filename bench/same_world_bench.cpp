// SPDX-License-Identifier: MIT
// The engine's overhead against its floor, in one process: the game frame while the can flies, and a
// bare b2World::Step of the engine's own world from the very same state (two games built alike reach
// the same state, one is played frame by frame, the other's world is stepped directly). Prints both,
// the steps per frame and the ratio of a frame to the bare steps it contains.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "support/bare_world.h"
#include "support/flying_can.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrames = 30; // of flight per sample

// The two measured loops (this and bench::StepBare) are out of line so that a profiler can count exactly
// them, e.g.
// valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*PlayFrames*' --toggle-collect='*StepBare*'
[[gnu::noinline]] void PlayFrames(engine::Engine& engine, int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(bench::kFrameSeconds);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_GameFrameAgainstBareStep(benchmark::State& state) {
    std::vector<double> frameUs, stepUs, ratios;
    double stepsPerFrame = 0;
    for (auto _ : state) {
        // The game, frame by frame.
        auto game = std::make_unique<bench::FlyingCan>();
        const int stepsBefore = game->engine.physics().stepCount();
        auto t0 = Clock::now();
        PlayFrames(game->engine, kFrames);
        const double frames = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        const int steps = game->engine.physics().stepCount() - stepsBefore;
        if (!game->flying()) state.SkipWithError("the can landed within the sample");
        game.reset();

        // The same state again, and only its world stepped as often as the frames stepped it.
        auto bare = std::make_unique<bench::FlyingCan>();
        t0 = Clock::now();
        bench::StepBare(bare->engine.physics().world(), steps);
        const double bareSteps = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        bare.reset();

        const double perFrame = frames / kFrames, perStep = bareSteps / std::max(1, steps);
        stepsPerFrame = double(steps) / kFrames;
        frameUs.push_back(perFrame);
        stepUs.push_back(perStep);
        ratios.push_back(perFrame / (perStep * stepsPerFrame));
        state.SetIterationTime(frames * 1e-6 / kFrames);
    }
    state.counters["frame_us"] = Median(frameUs);
    state.counters["bare_step_us"] = Median(stepUs);
    state.counters["steps_per_frame"] = stepsPerFrame;
    state.counters["ratio"] = Median(ratios);
}
BENCHMARK(BM_GameFrameAgainstBareStep)->UseManualTime()->Iterations(15)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
