// SPDX-License-Identifier: MIT
// The game's seam to a rewarded-video service: a short video the player chooses to watch for a reward.
#pragma once

#include <functional>
#include <string>

namespace engine {

/// How a shown video ended: watched to the end, closed early by the player, or not shown at all.
enum class VideoResult { FINISHED, SKIPPED, FAILED };

/// Name for logs and the driver: "finished", "skipped" or "failed".
const char* VideoResultName(VideoResult result);

class RewardedVideo {
public:
    /// Called once per Show, on the main thread, never from inside Show itself.
    using Done = std::function<void(VideoResult)>;

    virtual ~RewardedVideo() = default;

    /// Whether a video could be shown now for this placement. Cheap; may change from frame to frame.
    virtual bool IsReady(const std::string& placement) = 0;

    /// Shows the placement's video. `done` gets exactly one result, delivered later on the main thread; a
    /// show while nothing is ready answers FAILED (a service never leaves a caller waiting).
    virtual void Show(const std::string& placement, Done done) = 0;

    /// The device's back key while a video of this service plays: the video closes as skipped (the
    /// caller hears SKIPPED, so nothing is paid) and the answer is true. False when none is playing, or
    /// when the service's own video screen takes the key itself.
    virtual bool Dismiss() { return false; }

    /// Hands out results that are due; the engine calls it once per frame on the main thread.
    virtual void Poll() {}
};

} // namespace engine
