// SPDX-License-Identifier: MIT
// Builds the kick game's heads-up display from content/hud.json: the full-screen play control, the
// texts, the coin icon, the banners and notices, and the mode button. The other play styles build theirs
// from the same pieces.
#pragma once

#include <string>

#include "engine/core/math.h"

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

class ContentDoc;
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

/// A text on `canvas` named `name` showing `text`, placed by `doc`'s entry `at` (its anchor, pos, size and
/// font, and its align, "left", "right" or the default "center").
engine::UiText* PlacedText(SceneKit& kit, engine::SceneObject& canvas, const ContentDoc& doc, const std::string& at,
                           const std::string& name, const std::string& text, engine::Color color);
/// The text content/hud.json places and styles under 'texts.<key>', named `key`.
engine::UiText* HudText(SceneKit& kit, engine::SceneObject& canvas, const std::string& key);

/// How a banner looks: where it sits on the canvas's centre, the plate behind it, and its text.
struct BannerLook {
    engine::Vec2 pos, size;
    /// Whether a picture backs the text: `plateSprite`, or a plain rectangle when that is empty, tinted
    /// `plateColor`.
    bool plate = false;
    std::string plateSprite;
    engine::Color plateColor{1, 1, 1, 1};
    std::string text;
    int font = 0;
    engine::Color textColor{};
    /// A halo around the text (none when its width is 0).
    engine::Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;
};
/// A hidden banner named `name`: its plate, if any, and its text wrapped over the whole of it.
engine::SceneObject* Banner(SceneKit& kit, engine::SceneObject& canvas, const std::string& name,
                            const BannerLook& look);
/// The hidden banner content/hud.json lays out under 'banners.<key>', with its own text there.
engine::SceneObject* HudBanner(SceneKit& kit, engine::SceneObject& canvas, const std::string& key);
/// The same banner showing `text` instead.
engine::SceneObject* HudBanner(SceneKit& kit, engine::SceneObject& canvas, const std::string& key,
                               const std::string& text);
/// The coin icon beside the balance, where content/hud.json 'coin' puts it.
void HudCoinIcon(SceneKit& kit, engine::SceneObject& canvas);

} // namespace content
