// SPDX-License-Identifier: MIT
// Builds the reward offers from assets/content/rewards.json: the reward manager with its ten descriptors,
// the reward button on the HUD, the payout effect and the sponsor panel of the desktop rewarded video.
#pragma once

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace game {
class GameScene;
class ZRewardsMgr;
} // namespace game

namespace content {

/// Adds the reward pieces to `scene`: the button and payout under `hud` (a canvas), the sponsor panel as a
/// canvas of its own. Sets the game scene's payout notice (m_objectEarned). Throws ContentError naming the
/// document and the key when rewards.json is missing or malformed.
game::ZRewardsMgr& BuildRewards(engine::Scene& scene, engine::SceneObject& hud, game::GameScene& gs);

} // namespace content
