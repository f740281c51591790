// SPDX-License-Identifier: MIT
// Depends on the desktop backends (libcurl, /proc/net/route, SDL_OpenURL, the XDG folders, the local game
// service). Cannot: record what a page said (only whether and how a request was answered) or what a
// launched program did.
#include "app/window_services.h"

#include <chrono>
#include <ctime>
#include <map>

#include "app/session_recorder.h"
#include "engine/core/engine.h"
#include "platform/java/desktop_java_bridge.h"
#include "platform/game_services/local_game_service.h"
#include "platform/packages/xdg_desktop_packages.h"
#if defined(__EMSCRIPTEN__)
#include "platform/http/web_http_client.h"
#include "platform/network/web_network_reachability.h"
#include "platform/url/web_url_opener.h"
#else
#include "platform/http/curl_http_client.h"
#include "platform/network/desktop_network_reachability.h"
#include "platform/url/sdl_url_opener.h"
#endif

namespace app {

namespace {

// The system's own backends under the recording: the browser's in the browser.
#if defined(__EMSCRIPTEN__)
using SystemReachability = engine::WebNetworkReachability;
using SystemHttpClient = engine::WebHttpClient;
using SystemUrlOpener = engine::WebUrlOpener;
#else
using SystemReachability = engine::DesktopNetworkReachability;
using SystemHttpClient = engine::CurlHttpClient;
using SystemUrlOpener = engine::SdlUrlOpener;
#endif

class RecordedReachability final : public engine::NetworkReachability {
public:
    explicit RecordedReachability(SessionRecorder& recorder) : recorder_(recorder) {}
    engine::Reachability Current() override {
        const engine::Reachability r = desktop_.Current();
        recorder_.Online(r != engine::Reachability::NOT_REACHABLE);
        return r;
    }

private:
    SystemReachability desktop_;
    SessionRecorder& recorder_;
};

/// Numbers the requests in the order they are made (malformed ones, which throw, are not counted) and
/// records each answer as it comes.
class RecordedHttpClient final : public engine::HttpClient {
public:
    explicit RecordedHttpClient(SessionRecorder& recorder) : recorder_(recorder) {}

    engine::HttpResponse Get(const std::string& url, int timeoutMs) override {
        engine::CheckHttpRequest(url, timeoutMs);
        const size_t n = next_++;
        engine::HttpResponse r = Curl().Get(url, timeoutMs);
        recorder_.HttpAnswer(n, r, true);
        return r;
    }
    engine::HttpResponse GetFirstRead(const std::string& url, int timeoutMs, size_t maxBytes) override {
        engine::CheckHttpRequest(url, timeoutMs);
        const size_t n = next_++;
        engine::HttpResponse r = Curl().GetFirstRead(url, timeoutMs, maxBytes);
        recorder_.HttpAnswer(n, r, true);
        return r;
    }
    std::shared_ptr<engine::HttpRequest> Start(const std::string& url, int timeoutMs) override {
        engine::CheckHttpRequest(url, timeoutMs);
        const size_t n = next_++;
        std::shared_ptr<engine::HttpRequest> request = Curl().Start(url, timeoutMs);
        if (request->done()) recorder_.HttpAnswer(n, request->response(), true);
        else waiting_[n] = request;
        return request;
    }
    void Poll() override {
        if (!curl_) return;
        curl_->Poll();
        for (auto it = waiting_.begin(); it != waiting_.end();) {
            if (!it->second->done()) {
                ++it;
                continue;
            }
            recorder_.HttpAnswer(it->first, it->second->response(), false);
            it = waiting_.erase(it);
        }
    }

private:
    // Made on first use, as the platform makes its own: libcurl costs nothing until the game asks.
    engine::HttpClient& Curl() {
        if (!curl_) curl_ = std::make_unique<SystemHttpClient>();
        return *curl_;
    }
    SessionRecorder& recorder_;
    std::unique_ptr<SystemHttpClient> curl_;
    std::map<size_t, std::shared_ptr<engine::HttpRequest>> waiting_; // by number, so answers come in order
    size_t next_ = 0;
};

class RecordedPackages final : public engine::DesktopPackages {
public:
    explicit RecordedPackages(SessionRecorder& recorder) : recorder_(recorder) {}
    bool IsInstalled(const std::string& packageId) override {
        const bool installed = xdg_.IsInstalled(packageId);
        recorder_.Installed(packageId, installed);
        return installed;
    }
    bool Launch(const std::string& packageId) override { return xdg_.Launch(packageId); }

private:
    engine::XdgDesktopPackages xdg_;
    SessionRecorder& recorder_;
};

} // namespace

RecordedUrlOpener::RecordedUrlOpener(std::unique_ptr<engine::UrlOpener> opener, SessionRecorder& recorder)
    : opener_(std::move(opener)), recorder_(recorder) {}

RecordedUrlOpener::~RecordedUrlOpener() = default;

bool RecordedUrlOpener::Open(const std::string& url) {
    calls_.push_back(url);
    opener_->SetFileRoot(fileRoot());
    const bool opened = opener_->Open(url);
    // A refused address is refused in the replay too; only the system's answer to the rest is news.
    if (Allowed(url)) recorder_.UrlOpens(opened);
    return opened;
}

std::string LocalDateText() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

void RecordWindowServices(engine::Engine& engine, SessionRecorder& recorder) {
    engine::PlatformServices& platform = engine.platform();
    platform.SetReachability(std::make_unique<RecordedReachability>(recorder));
    platform.SetHttp(std::make_unique<RecordedHttpClient>(recorder));
    platform.SetUrls(std::make_unique<RecordedUrlOpener>(std::make_unique<SystemUrlOpener>(), recorder));
    if (auto* bridge = dynamic_cast<engine::DesktopJavaBridge*>(&platform.java()))
        bridge->SetPackages(std::make_unique<RecordedPackages>(recorder));
    auto service = std::make_unique<engine::LocalGameService>(engine.log(), platform.app().dataDir);
    service->SetClock([&recorder] {
        std::string date = LocalDateText();
        recorder.Date(date);
        return date;
    });
    platform.SetGameServices(std::move(service));
}

} // namespace app
