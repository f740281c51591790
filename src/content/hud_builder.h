// SPDX-License-Identifier: MIT
// Builds the kick game's heads-up display from content/hud.json: the full-screen play control, the
// texts, the coin icon, the banners and notices, and the mode button.
#pragma once

#include <string>

namespace engine {
class SceneObject;
class UiButton;
class UiPointerEvents;
class UiText;
} // namespace engine
namespace game {
class GameScene;
}

namespace content {

class SceneKit;

struct Hud {
    engine::SceneObject* canvas = nullptr;
    engine::UiPointerEvents* playControl = nullptr;
    engine::UiButton* modeButton = nullptr;
};

/// The HUD canvas with the play control behind everything: a press anywhere winds, the release kicks.
Hud BuildHudCanvas(SceneKit& kit);
/// The texts, banners and the mode button on the canvas, handed to the controller's fields.
void BuildHud(SceneKit& kit, Hud& hud, game::GameScene& gs);

/// The text content/hud.json places and styles under 'texts.<key>', named `key`.
engine::UiText* HudText(SceneKit& kit, engine::SceneObject& canvas, const std::string& key);
/// The hidden banner content/hud.json lays out under 'banners.<key>', with its own text there.
engine::SceneObject* HudBanner(SceneKit& kit, engine::SceneObject& canvas, const std::string& key);
/// The same banner showing `text` instead.
engine::SceneObject* HudBanner(SceneKit& kit, engine::SceneObject& canvas, const std::string& key,
                               const std::string& text);

} // namespace content
