// SPDX-License-Identifier: MIT
// The start-up every scene bench shares: an engine that keeps its log to itself, the off-screen software
// renderer when the bench draws, the game started in one of its scenes and the start-up frame run, ready
// for the bench to bring the scene to the moment it times.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "content/scenes.h"
#include "engine/core/engine.h"
#include "engine/video/offscreen_renderer.h"

namespace bench {

/// One frame of the deterministic run, in seconds.
inline constexpr double kFrameSeconds = 1.0 / 60;

/// Log lines stay in memory, so a bench prints nothing but its figures; the screen is the engine's
/// default, 1080 x 1920. `dataDir` as in EngineConfig: empty keeps the preferences in memory.
engine::EngineConfig QuietConfig(const std::string& dataDir = "");

/// Whether a bench's frames are drawn: not at all (logic and physics only), or each one by the off-screen
/// software renderer.
enum class Drawing { NONE, EVERY_FRAME };

struct StartedGame {
    /// Starts the game in `scene` (content/scenes.h), drawn as `drawing` says, and runs its start-up frame;
    /// `beforeStart`, when given, prepares the engine first. Throws ContentError as
    /// content::StartGameOrThrow does.
    explicit StartedGame(int scene = content::kGameScene, Drawing drawing = Drawing::NONE,
                         const std::function<void(engine::Engine&)>& beforeStart = {});
    /// The same with the engine configured by `config` (QuietConfig with a data folder, say).
    StartedGame(const engine::EngineConfig& config, int scene, Drawing drawing = Drawing::NONE);
    /// Advances `n` frames of kFrameSeconds.
    void Frames(int n);
    /// A press at `at` (screen pixels) held for `holdFrames` frames, then the release and `afterFrames`
    /// frames more.
    void PressAndRelease(engine::Vec2 at, int holdFrames, int afterFrames);

    engine::Engine engine;
    /// The renderer drawing every frame; null when the bench does not draw.
    std::unique_ptr<engine::OffscreenRenderer> renderer;

private:
    void Start(int scene, Drawing drawing, const std::function<void(engine::Engine&)>& beforeStart);
};

} // namespace bench
