// SPDX-License-Identifier: MIT
// One entry of the mode table: the mode's display name, its level key and its leaderboard ids.
#pragma once

#include <string>

namespace game {

struct LeaderboardData {
    std::string name;               // shown followed by " MODE"
    std::string saveName;           // preference key of the mode's level
    std::string leaderboardIOS;     // another platform's id; not read here
    std::string leaderboardAndroid; // the game service's leaderboard id
};

} // namespace game
