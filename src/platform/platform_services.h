// SPDX-License-Identifier: MIT
// The outside world as the game reaches it: one seam per service. Each starts as the desktop backend on
// first use; tests install recording fakes before the game asks.
#pragma once

#include <memory>

#include "platform/app_info.h"

namespace engine {

class GameServicesClient;
class HttpClient;
class JavaBridge;
class Logger;
class RuntimePermissions;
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
    /// The Java side; on desktop the in-process model (DesktopJavaBridge) over urls().
    JavaBridge& java();
    /// The game service; on desktop the local one (LocalGameService) in the data folder.
    GameServicesClient& gameServices();
    /// Runtime permissions; on desktop all are granted.
    RuntimePermissions& permissions();
    /// Who the app is; the engine sets it from its configuration.
    const AppInfo& app() const { return app_; }

    void SetHttp(std::unique_ptr<HttpClient> http);
    void SetReachability(std::unique_ptr<NetworkReachability> reachability);
    /// Also gives the opener the data folder as its file root, unless it has one.
    void SetUrls(std::unique_ptr<UrlOpener> urls);
    void SetVideo(std::unique_ptr<RewardedVideo> video);

    /// The game's sponsor panel while it exists (null otherwise); the desktop rewarded video plays there.
    /// The panel clears it when it goes, so the pointer never outlives it.
    SponsorStage* sponsorStage() const { return sponsorStage_; }
    void SetSponsorStage(SponsorStage* stage) { sponsorStage_ = stage; }
    void SetJava(std::unique_ptr<JavaBridge> java);
    void SetGameServices(std::unique_ptr<GameServicesClient> services);
    void SetPermissions(std::unique_ptr<RuntimePermissions> permissions);
    /// The log the desktop backends write to; the engine sets it.
    void SetLog(Logger* log) { log_ = log; }
    /// Set before the first use of urls() or java(): they take the data folder and package id from it.
    void SetApp(AppInfo app) { app_ = std::move(app); }

    /// Drives awaited requests and delivers the services' answers; the engine calls it once per frame,
    /// before the routines resume.
    void Poll();
    /// Blocks until what the services write on this device (the local game service's file) is on disk.
    void FlushWrites();
    /// Whether the local game service made here writes its file off the frame; the engine sets it.
    void SetWritesOffFrame(bool on) { writesOffFrame_ = on; }

private:
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<NetworkReachability> reachability_;
    std::unique_ptr<UrlOpener> urls_;
    std::unique_ptr<RewardedVideo> video_;
    SponsorStage* sponsorStage_ = nullptr;
    std::unique_ptr<JavaBridge> java_;
    bool writesOffFrame_ = false;
    std::unique_ptr<GameServicesClient> gameServices_;
    std::unique_ptr<RuntimePermissions> permissions_;
    AppInfo app_;
    Logger* log_ = nullptr;
};

} // namespace engine
