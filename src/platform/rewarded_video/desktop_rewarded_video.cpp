// SPDX-License-Identifier: MIT
// Depends on: the network reachability seam and the game's sponsor stage. Cannot: fetch or show real
// advertisements; every placement plays the same house clip.
#include "platform/rewarded_video/desktop_rewarded_video.h"

#include "platform/network/network_reachability.h"
#include "platform/platform_services.h"
#include "platform/rewarded_video/sponsor_stage.h"

namespace engine {

bool DesktopRewardedVideo::IsReady(const std::string&) {
    SponsorStage* stage = services_.sponsorStage();
    if (!stage || !stage->IsIdle())
        return false;
    return services_.reachability().Current() != Reachability::NOT_REACHABLE;
}

void DesktopRewardedVideo::Show(const std::string& placement, Done done) {
    if (!done)
        return;
    if (!IsReady(placement)) {
        failed_.push_back(std::move(done));
        return;
    }
    services_.sponsorStage()->Play(std::move(done));
}

bool DesktopRewardedVideo::Dismiss() {
    SponsorStage* stage = services_.sponsorStage();
    if (!stage || stage->IsIdle())
        return false;
    stage->Close();
    return true;
}

void DesktopRewardedVideo::Poll() {
    // Every frame calls this: with nothing queued it must not even build the (allocating) empty queue.
    if (failed_.empty()) return;
    // Taken out first: a callback may ask for another video.
    std::deque<Done> due;
    due.swap(failed_);
    for (Done& done : due)
        done(VideoResult::FAILED);
}

} // namespace engine
