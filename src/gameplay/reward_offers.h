// SPDX-License-Identifier: MIT
// What the game scene asks of the reward offers after a miss: the shop offer, then the rotation of
// offers. The reward manager implements it (ZRewardsMgr, economy/z_rewards_mgr.h), which stands above
// gameplay/; it is `live` from its Start until it is destroyed, and without it a miss offers nothing.
#pragma once

namespace game {

class RewardOffers {
public:
    /// The running reward manager, if any.
    static inline RewardOffers* live = nullptr;

    virtual ~RewardOffers() = default;
    /// The shop offer is due.
    virtual bool WillShowShopButton() const = 0;
    /// Re-arms the shop timer and opens the shop 2.5 s later; `force` changes nothing.
    virtual void ShowShopButton(bool force) = 0;
    /// A rotation offer (video, an open social offer, free coin) is due.
    virtual bool WillShowRewardSuccess() const = 0;
    /// Chooses the offer by priority, re-arms its timers and shows it; nothing due shows nothing.
    virtual void ShowRewardSuccess() = 0;
};

} // namespace game
