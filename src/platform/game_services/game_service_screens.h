// SPDX-License-Identifier: MIT
// Where a game service without screens of its own shows its leaderboard and achievements.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// The game implements this with its own overlays; the local game service calls it with plain data.
class GameServiceScreens {
public:
    /// One leaderboard: the player's best and the recent posts, newest first.
    struct Board {
        struct Post {
            int64_t score = 0;
            std::string date; // "YYYY-MM-DD HH:MM"
        };
        std::string id;
        bool hasBest = false;
        int64_t best = 0;
        std::vector<Post> recent;
    };
    /// One achievement with the player's progress.
    struct Achievement {
        std::string id, title, description;
        double percent = 0;
        std::string unlockedOn; // empty while locked
    };

    virtual ~GameServiceScreens() = default;
    virtual void ShowBoard(const Board& board) = 0;
    virtual void ShowAchievements(const std::vector<Achievement>& achievements) = 0;
};

} // namespace engine
