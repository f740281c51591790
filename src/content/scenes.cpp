// SPDX-License-Identifier: MIT
#include "content/scenes.h"

#include "content/game_scene_builder.h"
#include "content/splash_scene_builder.h"
#include "engine/core/engine.h"

namespace content {

void RegisterScenes(engine::Engine& engine) {
    engine.scenes().RegisterScene(kSplashScene, "Splash", [](engine::Scene& scene) { BuildSplashScene(scene); });
    engine.scenes().RegisterScene(kGameScene, "GameScene", [](engine::Scene& scene) { BuildGameScene(scene); });
}

} // namespace content
