// SPDX-License-Identifier: MIT
// Puts the idle UI motions of content/ui_motion.json (blink, heartbeat, hop, breathing, ...) on the game
// scene's objects, once everything else is built.
#pragma once

namespace engine {
class Scene;
}

namespace content {

/// Each entry names an object ("name" or "parent/child") and an animator with its settings. An object
/// that is not in the scene is logged and skipped; a malformed entry throws ContentError.
void AttachUiMotion(engine::Scene& scene);

} // namespace content
