// SPDX-License-Identifier: MIT
// Builds the game scene's menu layer from content/menu.json: the top bar behind the coin text and the
// columns of menu buttons, each bound to its action (content/menu_actions.h). Active from the start.
#pragma once

#include "engine/audio/audio_clip.h"

namespace engine {
class Scene;
}

namespace game {
class GameScene;
}

namespace content {

/// Whose menu: the kick game's ('buttons', with the top bar) or the other play styles' ('styleButtons':
/// the way back to the kick game, the boards, the awards and the sound).
enum class MenuOf { KICK, OTHER_STYLE };

/// Fills `GameScene::m_listButtons` (and for the kick game `m_objectTopBar`). Throws ContentError naming
/// content/menu.json for a button without an action, a column that does not exist, or a name used twice.
void BuildMenuLayer(engine::Scene& scene, game::GameScene& gs, const engine::AudioClip* click,
                    MenuOf of = MenuOf::KICK);

} // namespace content
