// SPDX-License-Identifier: MIT
#include "support/mixed_scene.h"

#include <cstdlib>

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "support/started_game.h"

namespace bench {

using namespace engine;

// Builds the whole scene from loop indices with no randomness, so each run draws the same thing.
// World objects come first, then the interface, where every element hangs below the canvas.
// Sprite() and Element() create an object with its basic placement and return it, so the
// constructor can scale it or add components. The engine member is declared before the renderer
// that takes it, and so is constructed first.
MixedScene::MixedScene() : engine(QuietConfig()) {
    // The last argument, 0, leaves a driver already set in the environment alone.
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
        // Centred as a row: x runs from -1.5 to 1.5 for "+1" to "+4".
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
        // Both anchors are the same corner, so the button has no size of its own and relies on the
        // grid's cell size. Its label, anchored from {0, 0} to {1, 1}, then fills it.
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

SpriteRenderer& MixedScene::Sprite(const char* name, Vec3 at, float degrees, int order) {
    auto& s = engine.scenes().CreateObject(name).AddComponent<SpriteRenderer>();
    s.SetSprite(name);
    s.SetSortingOrder(order);
    s.transform().SetLocalPosition(at);
    s.transform().SetLocalEulerZ(degrees);
    return s;
}

SceneObject& MixedScene::Element(const std::string& name, SceneObject& parent, Vec2 min, Vec2 max) {
    SceneObject& o = engine.scenes().CreateObject(name, &parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchors(min, max);
    // With no size delta the rectangle is exactly the span between its anchors: the panel's 0.1 to
    // 0.9 gives 80% of its parent's width.
    rt.SetSizeDelta({0, 0});
    return o;
}

} // namespace bench
