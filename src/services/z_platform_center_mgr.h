// SPDX-License-Identifier: MIT
// The game's only gateway to the platform game service: sign-in, score posts, achievements, screens.
#pragma once

#include <string>
#include <vector>

#include "framework/z_singleton.h"
#include "platform/game_services/game_services_client.h"

namespace game {

/// Fire-and-forget: nothing is awaited, retried or queued, and no answer changes the game; answers are
/// only logged. No state of its own: sign-in, scores and progress live in the client.
class ZPlatformCenterMgr : public ZSingleton<ZPlatformCenterMgr> {
public:
    static constexpr const char* kTypeName = "ZPlatformCenterMgr";

    /// Configures and activates the client, then signs the local player in.
    void Login();
    void ShowLeaderboardUI(const std::string& id);
    /// Reports `score` to the leaderboard `leaderboardName`; the answer is logged by HighScoreCheck.
    void PostScore(int score, const std::string& leaderboardName);
    void OpenAchievements();
    /// Reports progress 100 for the achievement; the answer is received and ignored.
    void PostUnlockAchievement(const std::string& id);
    /// Does nothing; nothing calls it.
    void PostIncrementAchievement(const std::string&, int) {}

private:
    void ProcessAuthentication(bool success);
    void ProcessLoadedAchievements(const std::vector<engine::AchievementDescription>& list);
    static void HighScoreCheck(bool result);
    static engine::GameServicesClient& Client();
};

} // namespace game
