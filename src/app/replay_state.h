// SPDX-License-Identifier: MIT
// What the driver keeps for a recorded session's replay: the opening's start, the state's digest after
// every frame, and what the checks found so far.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/memory_file_ops.h"
#include "app/recording_format.h"

namespace engine {
class Engine;
class FrameRenderer;
} // namespace engine

namespace app {

class ReplayState {
public:
    ReplayState();
    ~ReplayState();
    ReplayState(const ReplayState&) = delete;
    ReplayState& operator=(const ReplayState&) = delete;

    // ---- the opening, read before the game is built
    /// The recording's format (`recording 1`); 0 for a script written by hand.
    int recording = 0;
    /// The saved game and the game service's file the run starts with, when the opening gives them.
    std::optional<PrefValues> savedGame, gameService;
    /// A recording's answers to the game's build (its lines before the first other step), with their
    /// line numbers: run after the set-up, before the game is built.
    std::vector<std::pair<int, std::string>> startLines;

    // ---- the window's world, as a replay gives it
    /// A data folder of the replay's own, made when a recording is replayed without one (a session that
    /// shared a picture wrote it there), and removed with the state.
    std::string MakeOwnDataDir();
    /// The files of the game service's copy (they outlive the engine that reads them).
    MemoryFileOps serviceFiles;
    /// Lays out the UI in every frame, as the window's drawing does, and draws when a picture is asked for.
    std::unique_ptr<engine::FrameRenderer> windowFrames;
    /// What the game service stamps posts and unlocks with, from the last `date` step.
    std::string date;

    // ---- checks
    /// After each frame of a recording: the state's digest.
    void AfterFrame(engine::Engine& engine);
    /// The 32-bit digest (8 hex digits) of the state after that frame of a recording; false when that
    /// frame has not run.
    bool FrameDigest(uint64_t frame, std::string& digest) const;
    /// A check of a frame: a digest, or one key of the state (`key` not empty).
    void Checked(uint64_t frame, bool same, const std::string& key = {});
    /// The verdict line: the same state at every check, or the first frame that differs and the keys
    /// that differ.
    nlohmann::ordered_json Verdict(uint64_t frame) const;

private:
    std::string ownDataDir_;
    std::vector<std::string> digests_; // by frame - 1
    size_t frames_ = 0, keys_ = 0;
    std::optional<uint64_t> firstDifferent_;
    std::vector<std::string> differentKeys_;
};

} // namespace app
