// SPDX-License-Identifier: MIT
// Builds the overlay scenes from content/hud.json 'overlays': a dimmed full-screen canvas with a title
// and a column of buttons, switched by name through the game manager.
#pragma once

#include <string>

namespace engine {
struct AudioClip;
class SceneObject;
} // namespace engine
namespace game {
class ZGameMgr;
} // namespace game

namespace content {

class SceneKit;

/// One overlay canvas named `name`; its buttons play `click`.
engine::SceneObject& BuildOverlay(SceneKit& kit, const std::string& name, const engine::AudioClip* click);
/// The home, pause and results overlays, listed with the game manager (switched by name).
void BuildOverlays(SceneKit& kit, game::ZGameMgr& gameMgr);

} // namespace content
