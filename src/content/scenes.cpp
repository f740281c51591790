// SPDX-License-Identifier: MIT
#include "content/scenes.h"

#include "content/bottle_scene_builder.h"
#include "content/content_check.h"
#include "content/content_doc.h"
#include "content/game_scene_builder.h"
#include "content/runner_scene_builder.h"
#include "content/splash_scene_builder.h"
#include "engine/core/engine.h"
#include "services/game_mgr_hooks.h"

namespace content {

// Ties build indexes to the functions that fill their scenes, and starts the game at one of them.
// Both ways in keep the same order: check the content, register the scenes, hand over the
// services, then load. Registration has to precede the load, which asks for a scene by its index
// alone.
void RegisterScenes(engine::Engine& engine) {
    engine.scenes().RegisterScene(kSplashScene, "Splash", [](engine::Scene& scene) { BuildSplashScene(scene); });
    engine.scenes().RegisterScene(kGameScene, "GameScene", [](engine::Scene& scene) { BuildGameScene(scene); });
    engine.scenes().RegisterScene(kBottleScene, "BottleScene", [](engine::Scene& scene) { BuildBottleScene(scene); });
    engine.scenes().RegisterScene(kRunnerScene, "RunnerScene", [](engine::Scene& scene) { BuildRunnerScene(scene); });
}

// The splash scene has no play style name, so "splash" gives -1 like any unknown word, and
// SceneName gives an empty string for its index.
int SceneByName(const std::string& name) {
    if (name == "kick") return kGameScene;
    if (name == "bottle") return kBottleScene;
    if (name == "runner") return kRunnerScene;
    return -1;
}

std::string SceneName(int buildIndex) {
    if (buildIndex == kGameScene) return "kick";
    if (buildIndex == kBottleScene) return "bottle";
    if (buildIndex == kRunnerScene) return "runner";
    return {};
}

bool StartGame(engine::Engine& engine, int scene, std::string& error, const std::string& contentDir) {
    try {
        LoadCheckedContent(engine, contentDir);
        RegisterScenes(engine);
        game::RegisterGameMgrServices();
        engine.scenes().LoadSceneNow(scene);
    } catch (const ContentError& e) {
        // Just a ContentError is turned into a message and false; an exception of another type
        // passes through to the caller.
        error = e.what();
        return false;
    }
    return true;
}

void StartGameOrThrow(engine::Engine& engine, int scene) {
    LoadCheckedContent(engine);
    RegisterScenes(engine);
    game::RegisterGameMgrServices();
    engine.scenes().LoadSceneNow(scene);
}

} // namespace content
