// SPDX-License-Identifier: MIT
#include "services/z_platform_center_mgr.h"

#include <functional>

#include "engine/core/engine.h"
#include "engine/scene/object_ref.h"

namespace game {

// Passes sign-in, scores and achievements on to the engine's game services client, which is looked
// up afresh for each call, so no pointer to it is kept here. Login starts a chain of callbacks: a
// successful authentication requests the achievement descriptions, whose number is then logged,
// while a failure ends the chain. Both callbacks hold a component reference instead of a bare
// this, because the manager may be destroyed before they run.
engine::GameServicesClient& ZPlatformCenterMgr::Client() { return engine::Engine::Current().platform().gameServices(); }

void ZPlatformCenterMgr::Login() {
    engine::GameServicesClient& client = Client();
    client.Initialize();
    client.SetDebugLog(true);
    client.Activate();
    // The answer comes later; should this manager be gone by then, nobody listens.
    client.Authenticate([self = engine::ComponentRef<ZPlatformCenterMgr>(this)](bool success) {
        if (ZPlatformCenterMgr* mgr = self.get()) mgr->ProcessAuthentication(success);
    });
}

void ZPlatformCenterMgr::ProcessAuthentication(bool success) {
    if (!success) {
        engine::Log::Info("Failed to authenticate");
        return;
    }
    engine::Log::Info("Authenticated, checking achievements");
    Client().LoadAchievementDescriptions(
        [self = engine::ComponentRef<ZPlatformCenterMgr>(this)](std::vector<engine::AchievementDescription> list) {
            if (ZPlatformCenterMgr* mgr = self.get()) mgr->ProcessLoadedAchievements(list);
        });
}

// Uses the list for nothing but its size; no description is kept once the call returns.
void ZPlatformCenterMgr::ProcessLoadedAchievements(const std::vector<engine::AchievementDescription>& list) {
    if (list.empty())
        engine::Log::Info("Error: no achievements found");
    else
        engine::Log::Info("Got " + std::to_string(list.size()) + " achievements");
}

void ZPlatformCenterMgr::ShowLeaderboardUI(const std::string& id) { Client().ShowLeaderboard(id); }

void ZPlatformCenterMgr::PostScore(int score, const std::string& leaderboardName) {
    // The handler is a static method that touches no member, so a late answer does not need a
    // living manager and no component reference is captured.
    Client().ReportScore(score, leaderboardName, &ZPlatformCenterMgr::HighScoreCheck);
}

void ZPlatformCenterMgr::HighScoreCheck(bool result) {
    engine::Log::Info(result ? "score submission successful" : "score submission failed");
}

void ZPlatformCenterMgr::OpenAchievements() { Client().ShowAchievements(); }

void ZPlatformCenterMgr::PostUnlockAchievement(const std::string& id) {
    // One shared do-nothing handler for every unlock.
    static const std::function<void(bool)> kIgnore = [](bool) {};
    Client().ReportProgress(id, 100.0, kIgnore);
}

} // namespace game
