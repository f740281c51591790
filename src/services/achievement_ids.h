// SPDX-License-Identifier: MIT
// The eight achievement ids the game service issued for this game (content: services.json).
#pragma once

#include <string>

namespace game {

struct AchievementIds {
    std::string attempts100, fiveFirstTry, level100, level500, level1000, level2500, level5000, characters15;

    /// The achievement earned by reaching exactly `level` (100, 500, 1000, 2500 or 5000); empty otherwise.
    const std::string& ForLevel(int level) const {
        static const std::string none;
        switch (level) {
        case 100: return level100;
        case 500: return level500;
        case 1000: return level1000;
        case 2500: return level2500;
        case 5000: return level5000;
        default: return none;
        }
    }

    /// The ids in use; the game scene's builder sets them from content.
    static AchievementIds& inUse() {
        static AchievementIds ids;
        return ids;
    }
};

} // namespace game
