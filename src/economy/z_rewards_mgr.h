// SPDX-License-Identifier: MIT
// The reward offers: one countdown per kind of offer, the choice by fixed priority, the single reward
// button that presents the chosen offer, its action, the coin payout and the shop offer after a miss.
#pragma once

#include <string>
#include <vector>

#include "economy/z_reward_data.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"
#include "gameplay/reward_offers.h"
#include "platform/rewarded_video/rewarded_video.h"

namespace engine {
class SceneObject;
class UiImage;
class UiText;
} // namespace engine

namespace game {

class ZRewardsMgr : public engine::Behaviour, public RewardOffers {
public:
    static inline ZRewardsMgr* instance = nullptr;
    /// The placement every rewarded video of the reward button is shown for.
    static constexpr const char* kVideoPlacement = "rewardedVideo";

    // ---- descriptors (editor-set) ----
    ZRewardData m_rewardWatchVideo, m_rewardRateUs, m_rewardLikeUs, m_rewardMoreGames, m_rewardFollowUs,
        m_rewardFreeCoin, m_rewardShop, m_rewardShare, m_rewardLeaderboard, m_rewardChangeMode,
        m_rewardNewChar;

    // ---- timers (seconds of game time; due at 0 or less; no lower bound) ----
    float m_currentIncentifiedAdsTime = 30, m_currentRateUsTime = 30, m_currentLikeUsTime = 30,
          m_currentMoreGamesTime = 30, m_currentFollowUsTime = 30, m_currentFreeCoin = 30,
          m_currentShopTime = 30, m_currentLeaderboardTime = 30, m_currentChangeModeTime = 30,
          m_currentShareTime = 30;

    // ---- the button and the payout (editor-set) ----
    engine::SceneObject* m_objectButtons = nullptr;
    engine::UiImage* m_imageButton = nullptr;
    engine::UiImage* m_imageIcon = nullptr;
    engine::UiText* m_text = nullptr;
    engine::UiText* m_textDisplay = nullptr;
    engine::SceneObject* m_objectGetCash = nullptr;
    engine::UiText* m_textEarned = nullptr;
    engine::SceneObject* m_objectShop = nullptr;
    const engine::AudioClip* m_audioButton = nullptr;

    // ---- state ----
    engine::Color m_colorBase{1, 1, 1, 1}, m_colorHighlight{1, 1, 1, 1};
    const ZRewardData* m_currentRewardData = nullptr;
    int m_currentRewardValue = 0;
    REWARD_TYPES m_currentRewardType = REWARD_TYPES::SHOP;
    bool m_startInterrupt = false;

    // ---- lifecycle ----
    void Start() override;
    void Update() override;
    /// Gaining or losing focus completes an outside action the button started.
    void OnApplicationFocus(bool focus) override;
    void OnDestroy() override;

    // ---- scheduler (all but WillShowReward are the RewardOffers a miss asks for) ----
    bool WillShowShopButton() const override;
    /// A rotation offer (video, an open social offer, free coin) is due.
    bool WillShowRewardSuccess() const override;
    /// Video, leaderboard or change-mode timer due.
    bool WillShowReward() const;
    /// Chooses the offer by priority, re-arms its timers and shows it; nothing due shows nothing.
    void ShowRewardSuccess() override;
    /// Re-arms the shop timer and opens the shop 2.5 s later; `force` changes nothing.
    void ShowShopButton(bool force) override;

    // ---- the button ----
    void ShowButton(const ZRewardData& data);
    void AnimateButton();
    void ShowButtonAnimate();
    void ShowButtonAnimateDown();
    void ShowShopButtonRoutine();
    /// The press of the reward button: acts on m_currentRewardType.
    void ActionButton();
    void ShowRewardedVideo();
    void AdCallbackhanler(engine::VideoResult result);
    /// Pays m_currentRewardValue 0.5 s later when online; offline shows the no-connection notice instead.
    void RewardPlayer();
    void RewardPlayerRoutine();
    void ShowShop();
    void ShowReward() {}
    /// Ends every blink chain at once, as finding the button hidden would at their next steps; the colour
    /// stays as it is.
    void StopBlinking();

    /// Whether any offer (the shop's included) was made since start-up; m_currentRewardType means
    /// nothing before.
    bool offered() const { return offered_; }

    /// The offer ShowRewardSuccess would choose now, without changing anything.
    std::optional<REWARD_TYPES> ChooseOffer() const;
    /// The descriptor of a kind of offer (m_rewardShop for SHOP, ...).
    const ZRewardData& Descriptor(REWARD_TYPES type) const;
    /// The button's captions for a descriptor: main caption and second caption.
    static std::pair<std::string, std::string> Captions(const ZRewardData& data);

private:
    bool RateOpen() const;
    bool SocialOpen(float timer, const char* key) const;
    void RearmSocial(REWARD_TYPES chosen);
    void ShowNoInternet();
    void PlayButton();
    /// A delayed call (game time) of one of this manager's steps; nothing cancels it, and it does nothing
    /// once the manager is gone.
    void Later(float seconds, void (ZRewardsMgr::*step)());

    bool offered_ = false;
    // The blink's chains. A chain is a step that, when due, sets a colour and queues the next half a second
    // after the frame it ran in; chains whose steps fall due in the same frame run in the same frames from
    // then on and end together, and of those the one queued last sets the colour. So each frame's queued
    // steps are one run: its due time and the colour its last chain sets next. There is at most one run
    // per frame of the last half second, however many chains are going, and a frame looks at the front
    // ones only.
    struct BlinkRun {
        float due;
        bool down; // its last chain sets the highlight next
    };
    std::vector<BlinkRun> blinkRuns_;
    size_t blinkHead_ = 0; // runs before it have stepped and are gone
    float clock_ = 0;
    void QueueBlink(bool down);
    void RunBlinkSteps();
};

} // namespace game
