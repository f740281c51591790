// SPDX-License-Identifier: MIT
#include "framework/z_analytics.h"

namespace game {

// Gives each analytics event an empty body, so a call has no effect and its arguments are dropped.
// The parameters are unnamed because nothing reads them, which also avoids unused-parameter
// warnings. No state is kept between calls, so events may be reported in any order and any number
// of times without affecting the game.
void ZAnalytics::SendLevelStart(const std::string&, int, int) {}
void ZAnalytics::SendLevelComplete(const std::string&, int, int) {}
void ZAnalytics::SendLevelFail(const std::string&, int, int) {}
void ZAnalytics::SendEarnCoinsEvent(const std::string&, float) {}
void ZAnalytics::SendSpendShopItemEvent(const std::string&, float) {}
void ZAnalytics::SendCharComplete(const std::string&, int) {}
void ZAnalytics::SendUseChar(int) {}
void ZAnalytics::SendCurrentCoins(int) {}
void ZAnalytics::SendSkipComplete() {}
void ZAnalytics::SendModesButton() {}
void ZAnalytics::SendShopButton() {}
void ZAnalytics::SendShareButton() {}
void ZAnalytics::SendRateUsButton() {}
void ZAnalytics::SendMoreGamesButton() {}
void ZAnalytics::SendLikeUsButton() {}
void ZAnalytics::SendFollowUsButton() {}
void ZAnalytics::SendLeaderboardsButton() {}
void ZAnalytics::SendLikeUsComplete() {}
void ZAnalytics::SendFollowUsComplete() {}
void ZAnalytics::SendRateUsComplete() {}
void ZAnalytics::SendShareComplete() {}
void ZAnalytics::SendMoreGamesComplete() {}
void ZAnalytics::SendEarnComplete() {}
void ZAnalytics::SendLeaderboardsComplete() {}
void ZAnalytics::SendShopComplete() {}

} // namespace game
