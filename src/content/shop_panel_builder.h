// SPDX-License-Identifier: MIT
// Builds the shop panel (characters, balls, the unlock-now banner, the back button) inside the game
// scene from content/shop.json, and fills the game scene's shop entries.
#pragma once

#include "engine/audio/audio_clip.h"

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace game {
class GameScene;
}

namespace content {

struct ShopCatalog;

/// The panel starts hidden; `GameScene::m_objectShop` is set to it.
engine::SceneObject& BuildShopPanel(engine::Scene& scene, game::GameScene& gs, const ShopCatalog& catalog,
                                    const engine::AudioClip* click);

} // namespace content
