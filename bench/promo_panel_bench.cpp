// SPDX-License-Identifier: MIT
// The cross-promotion panel open and scrolling at 1080 x 1920: one frame without drawing and one drawn by
// the off-screen software renderer (goal: under 8 ms), and the heap allocations of each (goal: none once
// the panel is open).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "content/scenes.h"
#include "support/counting_allocator.h"
#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/video/offscreen_renderer.h"
#include "platform/http/fake_http_client.h"
#include "promo/z_playnook.h"


namespace {

engine::EngineConfig Quiet() {
    engine::EngineConfig c;
    c.logEcho = false;
    return c;
}

/// The game with the panel open and settled, and a finger dragging the list up and down.
struct OpenPanel {
    engine::Engine engine{Quiet()};
    engine::OffscreenRenderer renderer{engine};
    int step = 0;
    explicit OpenPanel(bool draw) {
        engine.platform().SetHttp(std::make_unique<engine::FakeHttpClient>()); // store checks stay local
        if (draw) {
            renderer.SetRenderEveryFrame(true);
            engine.SetRenderer(&renderer);
        }
        // A list three screens long, so the drag has something to scroll.
        std::string list = R"({"GameList": [{"bundleId": "org.tinbounce.pocketorbit", "gameName": "PocketOrbit", "tag": 0})";
        const char* icons[] = {"MarbleMarsh", "SkyFerry", "PickleParade", "TumbleTower", "LanternLane", "GustyGliders"};
        for (int i = 0; i < 24; ++i)
            list += std::string(R"(, {"bundleId": "org.tinbounce.g)") + std::to_string(i) + R"(", "gameName": ")" +
                    icons[i % 6] + R"(", "tag": )" + std::to_string(1 + i % 3) + "}";
        engine.resources().RegisterText(game::ZPlaynook::kDocumentPath, list + "]}");
        content::StartGameOrThrow(engine);
        engine.Frame(1.0 / 60);
        game::ZPlaynook::Instance()->Initialize();
        for (int i = 0; i < 60; ++i) engine.Frame(1.0 / 60);
        engine.input().Push({engine::InputEvent::Type::POINTER_DOWN, {540, 1500}});
        engine.Frame(1.0 / 60);
    }
    /// One frame of the drag: 40 frames up, 40 down, so the list keeps moving inside its bounds.
    void Frame() {
        const float y = 1500.0f - 12.0f * static_cast<float>(step < 40 ? step : 80 - step);
        step = (step + 1) % 80;
        engine.input().Push({engine::InputEvent::Type::POINTER_MOVE, {540, y}});
        engine.Frame(1.0 / 60);
    }
};

void Run(benchmark::State& state, bool draw) {
    OpenPanel panel(draw);
    for (int i = 0; i < 160; ++i) panel.Frame(); // warm: pools, caches and textures filled
    long allocations = 0, frames = 0;
    engine::ScrollRect& scroll = *game::ZPlaynook::Instance()->m_ScrollRect;
    float lowest = 1, highest = 0;
    for (auto _ : state) {
        const long before = bench::Allocations();
        panel.Frame();
        allocations += bench::Allocations() - before;
        ++frames;
        state.PauseTiming();
        const float at = scroll.verticalNormalizedPosition();
        lowest = std::min(lowest, at), highest = std::max(highest, at);
        state.ResumeTiming();
    }
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
    // How far the drag moved the list (0 would mean nothing scrolled).
    state.counters["scrolled"] = double(highest - lowest);
}

void BM_PromoPanelScrollFrame(benchmark::State& state) { Run(state, false); }
void BM_PromoPanelScrollRenderedFrame(benchmark::State& state) { Run(state, true); }

BENCHMARK(BM_PromoPanelScrollFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PromoPanelScrollRenderedFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
