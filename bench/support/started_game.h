// SPDX-License-Identifier: MIT
// The start-up every scene bench shares: an engine that keeps its log to itself, the game started in one
// of its scenes, and the start-up frame run, ready for the bench to bring the scene to the moment it times.
#pragma once

#include "content/scenes.h"
#include "engine/core/engine.h"

namespace bench {

/// One frame of the deterministic run, in seconds.
inline constexpr double kFrameSeconds = 1.0 / 60;

/// Log lines stay in memory, so a bench prints nothing but its figures.
inline engine::EngineConfig QuietConfig() {
    engine::EngineConfig c;
    c.logEcho = false;
    return c;
}

struct StartedGame {
    /// Starts the game in `scene` (content/scenes.h) and runs its start-up frame; throws ContentError as
    /// content::StartGameOrThrow does.
    explicit StartedGame(int scene = content::kGameScene);
    /// Advances `n` frames of kFrameSeconds.
    void Frames(int n);

    engine::Engine engine{QuietConfig()};
};

} // namespace bench
