// SPDX-License-Identifier: MIT
// The analytics hooks: the game reports its events here. The bodies are empty; a build that wants an
// analytics service forwards them from here and nowhere else.
#pragma once

#include <string>

#include "framework/z_singleton.h"

namespace game {

class ZAnalytics : public ZSingleton<ZAnalytics> {
public:
    static constexpr const char* kTypeName = "ZAnalytics";

    void SendLevelStart(const std::string& modeName, int levelNumber, int tries);
    void SendLevelComplete(const std::string& modeName, int levelNumber, int tries);
    void SendLevelFail(const std::string& modeName, int levelNumber, int currentScore);
    void SendEarnCoinsEvent(const std::string& itemId, float price);
    void SendSpendShopItemEvent(const std::string& itemId, float price);
    void SendCharComplete(const std::string& charType, int levelNumber);
    void SendUseChar(int characterId);
    void SendCurrentCoins(int cash);
    void SendSkipComplete();
    void SendModesButton();
    void SendShopButton();
    void SendShareButton();
    void SendRateUsButton();
    void SendMoreGamesButton();
    void SendLikeUsButton();
    void SendFollowUsButton();
    void SendLeaderboardsButton();
    void SendLikeUsComplete();
    void SendFollowUsComplete();
    void SendRateUsComplete();
    void SendShareComplete();
    void SendMoreGamesComplete();
    void SendEarnComplete();
    void SendLeaderboardsComplete();
    void SendShopComplete();
};

} // namespace game
