// SPDX-License-Identifier: MIT
// The stored coin balance, characters and balls, checked before the game scene reads them: a saved game
// is outside input, and a bad value must neither crash the game nor cost the player what is valid.
#pragma once

#include <string>

namespace game {

class EconomyPrefs {
public:
    struct Limits {
        int characters = 20; // "birdbought0" .. "birdbought<characters-1>"
        int balls = 10;      // "ballbought0" .. "ballbought<balls-1>"
        int prices = 20;     // entries of the price list
        int maxCoins = 999999999;
    };

    /// Mends every stored value that is out of range, with one warning each, and keeps the rest:
    /// a negative balance reads 0 and one above `maxCoins` reads `maxCoins`; an ownership flag below 0
    /// reads 0 (not owned) and above 1 reads 1 (owned); the free first character and ball are always
    /// owned; a selection outside the characters, or of one not owned, falls back to character 0; a
    /// purchase count outside the price list becomes the number of characters owned beyond the free one,
    /// kept inside the list. Writes the mended values (not saved here).
    static void Mend(const Limits& limits);

    static std::string CharacterKey(int index) { return "birdbought" + std::to_string(index); }
    static std::string BallKey(int index) { return "ballbought" + std::to_string(index); }
};

} // namespace game
