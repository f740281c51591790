// SPDX-License-Identifier: MIT
// Builds the bottle scene from assets/content: the numbered platforms over the water, the bottle and its
// checkers, the interface (shared with the kick game's look), the managers and the game scene controller.
#pragma once

namespace engine {
class Engine;
class Scene;
} // namespace engine

namespace content {

/// Registers the platform templates ("Prefabs/<name>") the bottle scene pools; throws ContentError when
/// content/bottle.json is missing or malformed.
void RegisterBottleTemplates(engine::Engine& engine);
/// Fills `scene`; throws ContentError when a content document is missing or malformed.
void BuildBottleScene(engine::Scene& scene);

} // namespace content
