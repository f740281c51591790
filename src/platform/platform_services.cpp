// SPDX-License-Identifier: MIT
// Wires the desktop backends (libcurl, the route table, SDL_OpenURL, the Java model, the sponsor panel) as the
// default seams.
#include "platform/platform_services.h"

#include "engine/core/logger.h"
#include "platform/game_services/local_game_service.h"
#include "platform/java/desktop_java_bridge.h"
#include "platform/permissions/desktop_runtime_permissions.h"
#include "platform/rewarded_video/desktop_rewarded_video.h"
#if defined(__EMSCRIPTEN__)
#include "platform/http/web_http_client.h"
#include "platform/network/web_network_reachability.h"
#include "platform/url/web_url_opener.h"
#else
#include "platform/http/curl_http_client.h"
#include "platform/network/desktop_network_reachability.h"
#include "platform/url/sdl_url_opener.h"
#endif

namespace engine {

// In the browser, fetch, navigator.onLine and new tabs take the place of curl, the route table and SDL's
// opener; the rest of the desktop's backends serve the browser as they are.
namespace {
#if defined(__EMSCRIPTEN__)
using DefaultHttpClient = WebHttpClient;
using DefaultReachability = WebNetworkReachability;
using DefaultUrlOpener = WebUrlOpener;
#else
using DefaultHttpClient = CurlHttpClient;
using DefaultReachability = DesktopNetworkReachability;
using DefaultUrlOpener = SdlUrlOpener;
#endif
} // namespace

// Builds each desktop backend inside its getter on first use and keeps it in a unique_ptr, so one
// installed earlier through a setter is used instead. A later setter call destroys the previous
// backend, and references handed out before then no longer point at a live object.
PlatformServices::PlatformServices() = default;
// Defined here because unique_ptr needs the complete backend types to delete them, and the header
// only forward-declares them.
PlatformServices::~PlatformServices() = default;

HttpClient& PlatformServices::http() {
    if (!http_) http_ = std::make_unique<DefaultHttpClient>();
    return *http_;
}

NetworkReachability& PlatformServices::reachability() {
    if (!reachability_) reachability_ = std::make_unique<DefaultReachability>();
    return *reachability_;
}

UrlOpener& PlatformServices::urls() {
    if (!urls_) {
        urls_ = std::make_unique<DefaultUrlOpener>();
        urls_->SetFileRoot(app_.dataDir);
    }
    return *urls_;
}

RewardedVideo& PlatformServices::video() {
    if (!video_) video_ = std::make_unique<DesktopRewardedVideo>(*this);
    return *video_;
}

JavaBridge& PlatformServices::java() {
    // The lambda looks the opener up when called, so one replaced through SetUrls is still found.
    if (!java_) java_ = std::make_unique<DesktopJavaBridge>(app_, [this] { return &urls(); });
    return *java_;
}

void PlatformServices::SetHttp(std::unique_ptr<HttpClient> http) { http_ = std::move(http); }
void PlatformServices::SetReachability(std::unique_ptr<NetworkReachability> r) { reachability_ = std::move(r); }
void PlatformServices::SetUrls(std::unique_ptr<UrlOpener> urls) {
    urls_ = std::move(urls);
    // Null is accepted: the next urls() call then builds the default opener.
    if (urls_ && urls_->fileRoot().empty()) urls_->SetFileRoot(app_.dataDir);
}
void PlatformServices::SetVideo(std::unique_ptr<RewardedVideo> video) { video_ = std::move(video); }

void PlatformServices::SetJava(std::unique_ptr<JavaBridge> java) { java_ = std::move(java); }

GameServicesClient& PlatformServices::gameServices() {
    if (!gameServices_) {
        // Without an engine's log (a tool), the lines go to a log of the service's own.
        static Logger fallback;
        auto local = std::make_unique<LocalGameService>(log_ ? *log_ : fallback, app_.dataDir);
        if (writesOffFrame_) local->WriteOffFrame();
        gameServices_ = std::move(local);
    }
    return *gameServices_;
}

RuntimePermissions& PlatformServices::permissions() {
    if (!permissions_) permissions_ = std::make_unique<DesktopRuntimePermissions>();
    return *permissions_;
}

void PlatformServices::SetGameServices(std::unique_ptr<GameServicesClient> s) { gameServices_ = std::move(s); }
void PlatformServices::SetPermissions(std::unique_ptr<RuntimePermissions> p) { permissions_ = std::move(p); }

void PlatformServices::FlushWrites() {
    if (gameServices_) gameServices_->Flush();
}

void PlatformServices::Poll() {
    // Nothing to drive until something asked for the client.
    if (http_) http_->Poll();
    if (video_) video_->Poll();
    if (gameServices_) gameServices_->Poll();
    if (permissions_) permissions_->Poll();
}

} // namespace engine
