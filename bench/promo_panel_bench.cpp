// SPDX-License-Identifier: MIT
// The cross-promotion panel open and scrolling at 1080 x 1920: one frame without drawing and one drawn by
// the off-screen software renderer (goal: under 8 ms), and the heap allocations of each (goal: none once
// the panel is open).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "promo/z_playnook.h"
#include "support/counting_allocator.h"
#include "support/open_promo_panel.h"
#include "support/timing.h"

namespace {

void Run(benchmark::State& state, bench::Drawing drawing) {
    bench::OpenPromoPanel panel(drawing);
    for (int i = 0; i < 160; ++i) panel.Frame(); // warm: pools, caches and textures filled
    long allocations = 0, frames = 0;
    engine::ScrollRect& scroll = *game::ZPlaynook::Instance()->m_ScrollRect;
    float lowest = 1, highest = 0;
    for (auto _ : state) {
        allocations += bench::AllocationsIn([&] { panel.Frame(); });
        ++frames;
        bench::OffTheClock(state, [&] {
            const float at = scroll.verticalNormalizedPosition();
            lowest = std::min(lowest, at), highest = std::max(highest, at);
        });
    }
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
    // How far the drag moved the list (0 would mean nothing scrolled).
    state.counters["scrolled"] = double(highest - lowest);
}

void BM_PromoPanelScrollFrame(benchmark::State& state) { Run(state, bench::Drawing::NONE); }
void BM_PromoPanelScrollRenderedFrame(benchmark::State& state) { Run(state, bench::Drawing::EVERY_FRAME); }

BENCHMARK(BM_PromoPanelScrollFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PromoPanelScrollRenderedFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
