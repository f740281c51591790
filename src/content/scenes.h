// SPDX-License-Identifier: MIT
// The game's scenes by build index: 0 the splash, 1 the game scene, 2 the bottle scene, 3 the runner.
#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace content {

inline constexpr int kSplashScene = 0;
inline constexpr int kGameScene = 1;
/// The bottle flip: numbered platforms over the water.
inline constexpr int kBottleScene = 2;
/// The runner: a bird over a street of running cheerers.
inline constexpr int kRunnerScene = 3;

/// The build index of a play style's scene by its name ("kick", "bottle", "runner"); -1 for a name it does not know.
int SceneByName(const std::string& name);
/// The play style's name of a scene ("kick", "bottle", "runner"), or empty.
std::string SceneName(int buildIndex);

/// Registers every scene and template of the game with the engine.
void RegisterScenes(engine::Engine& engine);

/// The one way into the game for the window, the driver, the tools, the benches and the tests: registers
/// the scenes, hands the game manager its services and loads `scene` now. Every content document is checked first, whatever the scene (from
/// `contentDir`, a folder of them, when given). Returns false with `error` set when the content is
/// faulty or cannot be built. Call it between frames, never from inside one.
bool StartGame(engine::Engine& engine, int scene, std::string& error, const std::string& contentDir = "");
/// The same for tools, benches and tests, which cannot go on without a game: throws ContentError.
void StartGameOrThrow(engine::Engine& engine, int scene = kGameScene);

} // namespace content
