// SPDX-License-Identifier: MIT
// Where the desktop build plays its rewarded "video": a full-screen panel of the game's own.
#pragma once

#include "platform/rewarded_video/rewarded_video.h"

namespace engine {

/// The game's panel registers itself as the stage while it exists (PlatformServices::SetSponsorStage).
class SponsorStage {
public:
    virtual ~SponsorStage() = default;

    /// False while a clip is already playing.
    virtual bool IsIdle() const = 0;

    /// Plays the house clip; calls `done` once: FINISHED when watched to the end, SKIPPED when closed early.
    virtual void Play(RewardedVideo::Done done) = 0;

    /// Ends a playing clip early: its caller hears SKIPPED. Nothing happens while idle.
    virtual void Close() = 0;
};

} // namespace engine
