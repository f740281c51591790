// SPDX-License-Identifier: MIT
// The desktop rewarded video: no advertising network, the game's own sponsor panel plays a house clip.
#pragma once

#include <deque>

#include "platform/rewarded_video/rewarded_video.h"

namespace engine {

class PlatformServices;

/// Ready when the device has a network route (as an advertising service would need to fetch a video) and
/// the game's sponsor panel is there and idle. Results that cannot be played (not ready) come back FAILED
/// on the next Poll.
class DesktopRewardedVideo : public RewardedVideo {
public:
    explicit DesktopRewardedVideo(PlatformServices& services) : services_(services) {}

    bool IsReady(const std::string& placement) override;
    void Show(const std::string& placement, Done done) override;
    /// Closes the sponsor panel's clip while it plays.
    bool Dismiss() override;
    void Poll() override;

private:
    PlatformServices& services_;
    std::deque<Done> failed_;
};

} // namespace engine
