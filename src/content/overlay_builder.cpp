// SPDX-License-Identifier: MIT
#include "content/overlay_builder.h"

#include "content/scene_kit.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "framework/home_scene.h"
#include "framework/pause_scene.h"
#include "framework/results_scene.h"
#include "framework/z_button.h"
#include "framework/z_game_mgr.h"

namespace content {

using engine::SceneObject;

// Builds an overlay as a root canvas with a dim picture, a title and a column of buttons, taking
// texts, sizes and colours from the hud document. The name serves both as the canvas name and as
// the key under 'overlays', so the two must match. BuildOverlays makes the three overlays this
// way, adds the matching scene component to each returned root and appends it to the game
// manager's list.
SceneObject& BuildOverlay(SceneKit& kit, const std::string& name, const engine::AudioClip* click) {
    const ContentDoc& hud = kit.hud;
    const std::string k = "overlays." + name;
    SceneObject& root = kit.RootCanvas(name);
    SceneObject& dim = kit.Make("dim", &root);
    SceneKit::Stretch(dim);
    SceneKit::Picture(dim, "", hud.Color("dimColor")); // also keeps presses off the play control underneath
    SceneKit::Label(kit.UiNode("title", root, hud.Vec2("overlayLayout.titleAnchor"), {0, 0},
                               hud.Vec2("overlayLayout.titleSize")),
                    hud.String(k + ".title"), hud.Int("overlayLayout.titleFont"), kit.textColor);
    const engine::Vec2 buttonSize = hud.Vec2("overlayLayout.buttonSize");
    const int font = hud.Int("overlayLayout.buttonFont");
    const float step = hud.Float("overlayLayout.buttonStep");
    // The first button sits at the centre and the next ones go down by a step: with a step of 120
    // they stand at 0, -120 and -240.
    float y = 0;
    // The key names the button object and the value is its caption. A nlohmann::json object keeps
    // its keys sorted, so the column follows the order of the keys and not that of the file.
    for (const auto& [button, caption] : hud.At(k + ".buttons").items()) {
        SceneObject& b = kit.UiNode(button, root, {0.5f, 0.5f}, {0, y}, buttonSize);
        SceneKit::Picture(b, "button");
        b.AddComponent<engine::UiButton>();
        b.AddComponent<game::ZButton>().m_audioSFX = click;
        SceneObject& label = kit.Make("label", &b);
        SceneKit::Stretch(label);
        SceneKit::Label(label, caption.get<std::string>(), font, kit.textColor);
        y -= step;
    }
    return root;
}

void BuildOverlays(SceneKit& kit, game::ZGameMgr& gameMgr) {
    const engine::AudioClip* click = SceneKit::Clip("button");
    gameMgr.m_listGameScenes.push_back(&BuildOverlay(kit, "HomeScene", click).AddComponent<game::HomeScene>());
    // The root is kept here because the manager needs it twice: its scene component for the list,
    // and the object itself as m_pauseObject.
    SceneObject& pause = BuildOverlay(kit, "PauseScene", click);
    gameMgr.m_listGameScenes.push_back(&pause.AddComponent<game::PauseScene>());
    gameMgr.m_pauseObject = &pause;
    gameMgr.m_listGameScenes.push_back(&BuildOverlay(kit, "ResultsScene", click).AddComponent<game::ResultsScene>());
}

} // namespace content
