// SPDX-License-Identifier: MIT
// The outside world as the game reaches it: one seam per service. Each starts as the desktop backend on
// first use; tests install recording fakes before the game asks.
#pragma once

#include <memory>

namespace engine {

class HttpClient;
class NetworkReachability;
class UrlOpener;

class PlatformServices {
public:
    PlatformServices();
    ~PlatformServices();

    HttpClient& http();
    NetworkReachability& reachability();
    UrlOpener& urls();

    void SetHttp(std::unique_ptr<HttpClient> http);
    void SetReachability(std::unique_ptr<NetworkReachability> reachability);
    void SetUrls(std::unique_ptr<UrlOpener> urls);

    /// Drives awaited requests; the engine calls it once per frame, before the routines resume.
    void Poll();

private:
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<NetworkReachability> reachability_;
    std::unique_ptr<UrlOpener> urls_;
};

} // namespace engine
