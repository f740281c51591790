// SPDX-License-Identifier: MIT
#include "economy/z_reward_data.h"

#include <array>

namespace game {

namespace {
// Converts reward kinds to names and back through one table indexed by the enumerator's value, so
// the order here has to follow REWARD_TYPES.
constexpr std::array<const char*, 10> kNames = {"SHOP",       "SHARE",   "RATEUS",   "MOREGAMES",
                                                "WATCHVIDEO", "LIKEUS",  "FOLLOWUS", "LEADERBOARD",
                                                "CHANGEMODE", "FREECOIN"};
}

const char* Name(REWARD_TYPES type) {
    // A negative value becomes a huge size_t, so the one comparison rejects both ends.
    const auto i = static_cast<size_t>(type);
    return i < kNames.size() ? kNames[i] : "?";
}

std::optional<REWARD_TYPES> RewardTypeNamed(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i])
            return static_cast<REWARD_TYPES>(i);
    return std::nullopt;
}

} // namespace game
