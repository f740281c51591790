// SPDX-License-Identifier: MIT
// The game scene's service pieces: the consent panel, the leaderboard and achievement screens, and the
// settings the services read from content (the menu's board, awards and share buttons are menu entries).
#pragma once

namespace engine {
class Scene;
}

namespace game {
class GameScene;
class ZGameMgr;
} // namespace game

namespace content {

struct ServicesOptions {
    /// Whether a start without stored consent shows the consent panel. The window always does; the
    /// headless driver only with --privacy, so scripts play at once; tests choose.
    static bool& showConsentWhenMissing();
};

/// Builds them into `scene` from assets/content/services.json and wires them to the controller and the
/// game manager. Throws ContentError for a missing or malformed field.
void BuildServices(engine::Scene& scene, game::GameScene& gs, game::ZGameMgr& mgr);

} // namespace content
