// SPDX-License-Identifier: MIT
#include "gameplay/economy_prefs.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace game {

using engine::Prefs;

namespace {

// Checks the stored coins, ownership flags, selection and purchase count, and rewrites those out
// of range through Replace, which logs the old value before overwriting it. Mend repairs the flags
// first, because the selection check and the owned count that follow compare them with exactly 1.
void Replace(const std::string& key, int value, const std::string& why) {
    engine::Log::Warning("Saved game: \"" + key + "\" held " + std::to_string(Prefs::GetInt(key)) + " (" +
                         why + "); using " + std::to_string(value));
    Prefs::SetInt(key, value);
}

// The always-owned case is tested first, so a 0 or -3 there becomes 1; for the others -3 becomes 0
// and 5 becomes 1.
void MendFlag(const std::string& key, bool alwaysOwned) {
    const int v = Prefs::GetInt(key);
    if (alwaysOwned && v != 1)
        Replace(key, 1, "the first one is always owned");
    else if (v < 0)
        Replace(key, 0, "not an ownership flag");
    else if (v > 1)
        Replace(key, 1, "not an ownership flag");
}

} // namespace

void EconomyPrefs::Mend(const Limits& limits) {
    const int hits = Prefs::GetInt("Hit");
    if (hits < 0)
        Replace("Hit", 0, "a negative balance");
    else if (hits > limits.maxCoins)
        Replace("Hit", limits.maxCoins, "more than a balance can hold");

    for (int i = 0; i < limits.characters; ++i)
        MendFlag(CharacterKey(i), i == 0);
    for (int i = 0; i < limits.balls; ++i)
        MendFlag(BallKey(i), i == 0);

    const int bird = Prefs::GetInt("currentBird");
    if (bird < 0 || bird >= limits.characters)
        Replace("currentBird", 0, "no such character");
    else if (Prefs::GetInt(CharacterKey(bird)) != 1)
        Replace("currentBird", 0, "a character not owned");

    // Past the end of the price list the next price cannot be read; the owned characters say how many
    // were bought.
    const int lastPrice = std::max(0, limits.prices - 1);
    // With 20 prices the highest valid count is 19; a stored 40 with three bought characters
    // becomes 3. An empty price list makes the limit 0, not -1.
    const int count = Prefs::GetInt("currentPurchaseCount");
    if (count < 0 || count > lastPrice) {
        int owned = 0;
        for (int i = 1; i < limits.characters; ++i)
            owned += Prefs::GetInt(CharacterKey(i)) == 1;
        Replace("currentPurchaseCount", std::min(owned, lastPrice), "outside the price list");
    }
}

} // namespace game
