// SPDX-License-Identifier: MIT
// One rendered frame in the off-screen software renderer at 1080 x 1920: 40 sprites (a backdrop, the
// ground and turned props), 10 texts and a canvas with a panel, a grid of buttons and labels; also the heap
// allocations such a frame makes (the goal is none once the textures are cached).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/core/engine.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/video/offscreen_renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/render/world_text.h"
#include "support/counting_allocator.h"


namespace {

using namespace engine;

EngineConfig Config() {
    EngineConfig c;
    c.logEcho = false;
    c.screenWidth = 1080;
    c.screenHeight = 1920;
    return c;
}

struct Scene {
    Engine engine{Config()};
    OffscreenRenderer renderer{engine};

    Scene() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        auto& cam = engine.scenes().CreateObject("Camera").AddComponent<Camera>();
        cam.SetOrthographicSize(8);
        cam.object().SetTag("MainCamera");
        // A backdrop and a ground strip as in play, then 38 small props, most of them turned.
        auto& sky = Sprite("sky", {0, 0, 0}, 0, -10);
        sky.transform().SetLocalScale({2, 2, 1});
        Sprite("ground", {0, -6, 0}, 0, -5).transform().SetLocalScale({6, 2, 1});
        const char* props[] = {"pole", "flag", "can", "coin", "kicker_body", "kicker_leg"};
        for (int i = 0; i < 38; ++i)
            Sprite(props[i % 6], {float(i % 7) - 3, float(i / 7) * 2.2f - 5, 0}, float(i * 17 % 360), i % 5);
        for (int i = 0; i < 4; ++i) {
            auto& t = engine.scenes().CreateObject("Cheer" + std::to_string(i)).AddComponent<WorldText>();
            // Built by insert: g++ 12 at -O3 warns falsely (-Wrestrict) on "literal" + std::string.
            std::string label = std::to_string(i + 1);
            label.insert(0, 1, '+');
            t.SetText(label);
            t.transform().SetLocalPosition({float(i) - 1.5f, 4, 0});
        }

        SceneObject& canvas = engine.scenes().CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        SceneObject& panel = Element("Panel", canvas, {0.1f, 0.1f}, {0.9f, 0.6f});
        panel.AddComponent<UiImage>().SetColor({0, 0, 0, 0.4f});
        auto& grid = panel.AddComponent<GridLayoutGroup>();
        grid.SetCellSize({260, 96});
        grid.SetSpacing({20, 20});
        grid.SetPadding({20, 20, 20, 20});
        for (int i = 0; i < 6; ++i) {
            SceneObject& b = Element("Button" + std::to_string(i), panel, {0, 1}, {0, 1});
            b.AddComponent<UiImage>().SetSprite("button");
            b.AddComponent<UiButton>();
            SceneObject& label = Element("Label", b, {0, 0}, {1, 1});
            label.AddComponent<UiText>().SetText("BUTTON " + std::to_string(i));
        }
        SceneObject& score = Element("Score", canvas, {0, 0.8f}, {1, 1});
        auto& st = score.AddComponent<UiText>();
        st.SetText("12");
        st.SetFontSize(110);
    }
    SpriteRenderer& Sprite(const char* name, Vec3 at, float degrees, int order) {
        auto& s = engine.scenes().CreateObject(name).AddComponent<SpriteRenderer>();
        s.SetSprite(name);
        s.SetSortingOrder(order);
        s.transform().SetLocalPosition(at);
        s.transform().SetLocalEulerZ(degrees);
        return s;
    }
    SceneObject& Element(const std::string& name, SceneObject& parent, Vec2 min, Vec2 max) {
        SceneObject& o = engine.scenes().CreateObject(name, &parent);
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchors(min, max);
        rt.SetSizeDelta({0, 0});
        return o;
    }
};

void BM_RenderFrame(benchmark::State& state) {
    Scene scene;
    scene.renderer.SetRenderEveryFrame(true);
    for (int i = 0; i < 3; ++i)
        scene.renderer.Render(); // textures built and cached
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
