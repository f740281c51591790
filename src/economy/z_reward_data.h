// SPDX-License-Identifier: MIT
// The kinds of reward offer and the descriptor of each, as the designers set them in content.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace game {

enum class REWARD_TYPES : int {
    SHOP = 0,
    SHARE = 1,
    RATEUS = 2,
    MOREGAMES = 3,
    WATCHVIDEO = 4,
    LIKEUS = 5,
    FOLLOWUS = 6,
    LEADERBOARD = 7,
    CHANGEMODE = 8,
    FREECOIN = 9,
};

/// The enumerator's name ("WATCHVIDEO"); "?" for a value outside the enumeration.
const char* Name(REWARD_TYPES type);
/// The kind of that name, if there is one.
std::optional<REWARD_TYPES> RewardTypeNamed(std::string_view name);

/// One kind of offer on the reward button.
struct ZRewardData {
    REWARD_TYPES types = REWARD_TYPES::SHOP;
    std::string displayName; // caption on the button
    std::string icon;        // sprite of the offer's icon
    engine::Color baseColor{1, 1, 1, 1};
    engine::Color highlightColor{1, 1, 1, 1};
    int rewardValue = 0;   // coins paid; 0 or less pays none
    int timeInitial = 0;   // seconds from start-up until first due
    int timeReccuring = 0; // seconds until due again after being shown
};

} // namespace game
