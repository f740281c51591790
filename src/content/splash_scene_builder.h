// SPDX-License-Identifier: MIT
// Builds the splash scene: the title over the sky while the game scene is on its way.
#pragma once

namespace engine {
class Scene;
}

namespace content {

void BuildSplashScene(engine::Scene& scene);

} // namespace content
