// SPDX-License-Identifier: MIT
// Builds the game scene from assets/content: the playfield, its physics, the interface objects, the
// managers, and every editor-set field of the game scene controller.
#pragma once

namespace engine {
class Scene;
}

namespace content {

/// Fills `scene`; throws ContentError when a content document is missing or malformed.
void BuildGameScene(engine::Scene& scene);

} // namespace content
