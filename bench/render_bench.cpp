// SPDX-License-Identifier: MIT
// One rendered frame in the off-screen software renderer at 1080 x 1920: 40 sprites (a backdrop, the
// ground and turned props), 10 texts and a canvas with a panel, a grid of buttons and labels; also the heap
// allocations such a frame makes (the goal is none once the textures are cached).
#include <benchmark/benchmark.h>

#include "support/counting_allocator.h"
#include "support/mixed_scene.h"

namespace {

void BM_RenderFrame(benchmark::State& state) {
    bench::MixedScene scene;
    scene.renderer.SetRenderEveryFrame(true);
    for (int i = 0; i < 40; ++i)
        scene.renderer.Render(); // textures built and cached, and the copies of the still sprites made
    const long before = bench::Allocations();
    long frames = 0;
    for (auto _ : state) {
        scene.renderer.Render();
        ++frames;
    }
    state.counters["allocs/frame"] = double(bench::Allocations() - before) / double(frames);
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
