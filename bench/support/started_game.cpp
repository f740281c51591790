// SPDX-License-Identifier: MIT
#include "support/started_game.h"

namespace bench {

engine::EngineConfig QuietConfig(const std::string& dataDir) {
    engine::EngineConfig c;
    c.logEcho = false;
    c.dataDir = dataDir;
    return c;
}

StartedGame::StartedGame(const engine::EngineConfig& config, int scene, Drawing drawing) : engine(config) {
    Start(scene, drawing, {});
}

StartedGame::StartedGame(int scene, Drawing drawing, const std::function<void(engine::Engine&)>& beforeStart)
    : engine(QuietConfig()) {
    Start(scene, drawing, beforeStart);
}

// The renderer is attached and `beforeStart` runs before the scene starts, so both are in place
// for the start-up frame.
void StartedGame::Start(int scene, Drawing drawing, const std::function<void(engine::Engine&)>& beforeStart) {
    if (drawing == Drawing::EVERY_FRAME) {
        // The engine is handed a raw pointer while this struct keeps ownership; `renderer` is
        // declared after `engine`, so it is destroyed first.
        renderer = std::make_unique<engine::OffscreenRenderer>(engine);
        renderer->SetRenderEveryFrame(true);
        engine.SetRenderer(renderer.get());
    }
    if (beforeStart)
        beforeStart(engine);
    content::StartGameOrThrow(engine, scene);
    engine.Frame(kFrameSeconds);
}

void StartedGame::Frames(int n) {
    // Zero or a negative `n` runs no frame.
    for (int i = 0; i < n; ++i)
        engine.Frame(kFrameSeconds);
}

void StartedGame::PressAndRelease(engine::Vec2 at, int holdFrames, int afterFrames) {
    engine.input().Push({engine::InputEvent::Type::POINTER_DOWN, at});
    // Holding for 6 frames puts 0.1 s of game time between press and release; with 0, both events
    // are pushed before another frame runs.
    Frames(holdFrames);
    engine.input().Push({engine::InputEvent::Type::POINTER_UP, at});
    Frames(afterFrames);
}

} // namespace bench
