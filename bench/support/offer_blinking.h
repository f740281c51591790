// SPDX-License-Identifier: MIT
// The can in the air with the video offer on the reward button, its blink running.
#pragma once

#include "economy/z_rewards_mgr.h"
#include "engine/scene/scene_object.h"
#include "support/flying_can.h"

namespace bench {

struct OfferBlinking : FlyingCan {
    /// The kick is pressed low on the ground, clear of the button: a press on the button would open the
    /// sponsor panel and the bench would time that instead.
    explicit OfferBlinking(Drawing drawing = Drawing::NONE) : FlyingCan(drawing, {540, 1800}) { ShowOffer(); }
    /// Kicks again and puts the offer back up if it went.
    void Reset() {
        FlyingCan::Reset();
        ShowOffer();
    }

private:
    static void ShowOffer() {
        game::ZRewardsMgr& rewards = *game::ZRewardsMgr::instance;
        if (!rewards.m_objectButtons->activeSelf()) {
            rewards.m_currentIncentifiedAdsTime = 0;
            rewards.ShowRewardSuccess();
        }
    }
};

} // namespace bench
