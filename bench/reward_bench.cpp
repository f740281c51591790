// SPDX-License-Identifier: MIT
// The reward button blinking over play: one frame rendered at 1080 x 1920 in the off-screen software
// renderer (goal: under 8 ms), and the heap allocations of flight frames while it blinks.
#include <benchmark/benchmark.h>

#include "economy/sponsor_panel.h"
#include "economy/z_rewards_mgr.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_image.h"
#include "support/counting_new.h"
#include "support/offer_blinking.h"
#include "support/timing.h"

namespace {

void BM_RenderedFrameRewardButtonBlinking(benchmark::State& state) {
    bench::OfferBlinking play(bench::Drawing::EVERY_FRAME);
    const auto* sponsor = play.engine.scenes().FindObjectOfType<game::SponsorPanel>();
    int frames = 0, sponsorFrames = 0;
    for (auto _ : state) {
        if (++frames % 60 == 0)
            bench::OffTheClock(state, [&] { play.Reset(); });
        play.engine.Frame(bench::kFrameSeconds);
        sponsorFrames += sponsor && sponsor->m_objectPanel->activeInHierarchy();
    }
    // The frames timed should be play with the button up, never the sponsor panel.
    state.counters["sponsor_frames"] = double(sponsorFrames);
    state.counters["button_shown"] = game::ZRewardsMgr::instance->m_objectButtons->activeSelf() ? 1 : 0;
}
BENCHMARK(BM_RenderedFrameRewardButtonBlinking)->Unit(benchmark::kMillisecond);

void BM_FlightFrameRewardButtonBlinking(benchmark::State& state) {
    bench::OfferBlinking play;
    long allocations = 0, frames = 0, blinkFrames = 0, blinkAllocs = 0;
    for (auto _ : state) {
        if (!play.flying())
            bench::OffTheClock(state, [&] { play.Reset(); });
        const engine::Color before = game::ZRewardsMgr::instance->m_imageButton->color();
        const long made0 = bench::NewCalls();
        play.engine.Frame(bench::kFrameSeconds);
        const long made = bench::NewCalls() - made0;
        if (play.flying()) {
            allocations += made;
            ++frames;
            const bool blinked = !(game::ZRewardsMgr::instance->m_imageButton->color() == before);
            blinkFrames += blinked;
            if (blinked)
                blinkAllocs += made;
        }
    }
    state.counters["flight_frames"] = double(frames);
    state.counters["blink_steps"] = double(blinkFrames);
    state.counters["allocs_in_flight"] = double(allocations);
    state.counters["allocs_in_blink_frames"] = double(blinkAllocs);
}
BENCHMARK(BM_FlightFrameRewardButtonBlinking);

} // namespace

BENCHMARK_MAIN();
