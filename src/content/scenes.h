// SPDX-License-Identifier: MIT
// The game's scenes by build index: 0 the splash, 1 the game scene.
#pragma once

namespace engine {
class Engine;
}

namespace content {

inline constexpr int kSplashScene = 0;
inline constexpr int kGameScene = 1;

/// Registers every scene and template of the game with the engine.
void RegisterScenes(engine::Engine& engine);

} // namespace content
