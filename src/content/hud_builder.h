// SPDX-License-Identifier: MIT
// Builds the kick game's heads-up display from content/hud.json: the full-screen play control, the
// texts, the coin icon, the banners and notices, and the mode button.
#pragma once

namespace engine {
class SceneObject;
class UiButton;
class UiPointerEvents;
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

} // namespace content
