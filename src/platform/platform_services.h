// SPDX-License-Identifier: MIT
// The outside world as the game reaches it: one seam per service. Each starts as the desktop backend on
// first use; tests install recording fakes before the game asks.
#pragma once

#include <memory>

namespace engine {

class HttpClient;
class NetworkReachability;
class RewardedVideo;
class SponsorStage;
class UrlOpener;

class PlatformServices {
public:
    PlatformServices();
    ~PlatformServices();

    HttpClient& http();
    NetworkReachability& reachability();
    UrlOpener& urls();
    RewardedVideo& video();

    void SetHttp(std::unique_ptr<HttpClient> http);
    void SetReachability(std::unique_ptr<NetworkReachability> reachability);
    void SetUrls(std::unique_ptr<UrlOpener> urls);
    void SetVideo(std::unique_ptr<RewardedVideo> video);

    /// The game's sponsor panel while it exists (null otherwise); the desktop rewarded video plays there.
    /// The panel clears it when it goes, so the pointer never outlives it.
    SponsorStage* sponsorStage() const { return sponsorStage_; }
    void SetSponsorStage(SponsorStage* stage) { sponsorStage_ = stage; }

    /// Drives awaited requests; the engine calls it once per frame, before the routines resume.
    void Poll();

private:
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<NetworkReachability> reachability_;
    std::unique_ptr<UrlOpener> urls_;
    std::unique_ptr<RewardedVideo> video_;
    SponsorStage* sponsorStage_ = nullptr;
};

} // namespace engine
