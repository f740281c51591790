// SPDX-License-Identifier: MIT
#include "economy/z_rewards_mgr.h"

#include <algorithm>
#include <climits>

#include "engine/core/engine.h"
#include "engine/core/static_reset.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "framework/z_analytics.h"
#include "framework/z_audio_mgr.h"
#include "framework/z_game_mgr.h"
#include "gameplay/game_scene.h"
#include "gameplay/shop_panel.h"
#include "services/z_follow_us_mgr.h"
#include "services/z_rate_us_mgr.h"

namespace game {

using engine::Prefs;

// Schedules the reward offers, shows them on one button and pays them out. Start loads the
// countdowns and Update runs them down; ChooseOffer takes the first due offer by priority, and
// ShowRewardSuccess rearms timers and fills the button. ActionButton then acts on
// m_currentRewardType. Coins are paid through RewardPlayer: directly, after a finished video, or
// at the focus event following a trip out of the game. The current type and value are shared by
// all these steps, while saved keys remember which social offers are done.
static engine::StaticReset s_reset([] {
    ZRewardsMgr::instance = nullptr;
    RewardOffers::live = nullptr;
});

namespace {

// Four of these keys are also written as literals in the focus handler and the offer checks, so a
// renamed key has to change in each place.
constexpr const char* kSocialKeys[] = {"rewardsShare", "rewardLikeUs", "rewardFollowUs", "rewardMoreGames",
                                       "rewardRateUs"};

// Falls back to 1 without a game manager, so an offer completed then is still stored as done
// rather than as 0.
int UpdateNumber() {
    return ZGameMgr::instance ? ZGameMgr::instance->UPDATE_NUMBER : 1;
}

// Integer seconds, added before the conversion; content keeps the times far from overflow, this keeps a bad
// value from wrapping round to "due at once".
float Seconds(int recurring, int extra = 0) {
    // The sum is made in long long: 2147483647 plus 120 gives 2147483767, which is clamped to
    // 2147483647 instead of overflowing an int.
    const long long s = static_cast<long long>(recurring) + extra;
    return static_cast<float>(std::clamp<long long>(s, INT_MIN, INT_MAX));
}

ZAnalytics* Analytics() {
    return ZAnalytics::Instance();
}

// The shop panel redraws from the store; `isNormal` false shows the unlock-now banner.
void OpenShopScene(bool isNormal) {
    // Does nothing while no shop panel is registered as live; the callers activate m_objectShop
    // first.
    if (ShopPanel::live)
        ShopPanel::live->SetupScene(isNormal, false);
}

// Whatever the reward button or the shop offer opens covers the field: a wind-up under it ends.
void EndWindUp() {
    if (GameScene::instance) GameScene::instance->EndWindUp();
}

void ShareGame() {
    if (ZFollowUsMgr* follow = ZFollowUsMgr::Instance()) follow->Share();
}
void OpenLeaderboard() {
    if (GameScene::instance) GameScene::instance->OpenLeaderboard();
}

} // namespace

// ---------------------------------------------------------------- lifecycle

void ZRewardsMgr::Start() {
    instance = this;
    live = this;
    // Missing keys are written as 0, which stands for an offer not yet done.
    for (const char* key : kSocialKeys)
        if (!Prefs::HasKey(key))
            Prefs::SetInt(key, 0);
    // A stored version is only ever one this game wrote: below 0 or above the current version it came from
    // elsewhere. Keep what it means (done or not done) and bring it into range.
    const int version = UpdateNumber();
    for (const char* key : kSocialKeys) {
        const int stored = Prefs::GetInt(key);
        // With version 3, a stored -2 becomes 0 and a stored 7 becomes 3, while 0 to 3 stay as
        // they are. The upper bound is skipped when the version itself is below 1.
        if (stored < 0 || (version >= 1 && stored > version)) {
            const int mended = stored < 0 ? 0 : version;
            engine::Log::Warning(std::string("Stored '") + key + "' = " + std::to_string(stored) +
                                 " is outside 0.." + std::to_string(version) + "; using " +
                                 std::to_string(mended));
            Prefs::SetInt(key, mended);
        }
    }
    // An offer is due once its timer is at or below zero, so an initial time of 0 makes it due
    // from the start.
    m_currentIncentifiedAdsTime = Seconds(m_rewardWatchVideo.timeInitial);
    m_currentRateUsTime = Seconds(m_rewardRateUs.timeInitial);
    m_currentLikeUsTime = Seconds(m_rewardLikeUs.timeInitial);
    m_currentMoreGamesTime = Seconds(m_rewardMoreGames.timeInitial);
    m_currentFollowUsTime = Seconds(m_rewardFollowUs.timeInitial);
    m_currentFreeCoin = Seconds(m_rewardFreeCoin.timeInitial);
    m_currentShopTime = Seconds(m_rewardShop.timeInitial);
    m_currentLeaderboardTime = Seconds(m_rewardLeaderboard.timeInitial);
    m_currentChangeModeTime = Seconds(m_rewardChangeMode.timeInitial);
    m_currentShareTime = Seconds(m_rewardShare.timeInitial);
    m_startInterrupt = false;
    // Room for 64 blink runs; QueueBlink reuses the spent part of it before letting the vector
    // grow.
    blinkRuns_.reserve(64);
}

void ZRewardsMgr::Update() {
    const float dt = engine::Time::deltaTime();
    // Advanced before the due check, so a step falling due in this frame runs in this frame.
    clock_ += dt;
    // Every step is queued half a second out on a clock that only grows, so the runs are in due order.
    if (blinkHead_ < blinkRuns_.size() && blinkRuns_[blinkHead_].due <= clock_) RunBlinkSteps();
    // The timers are not stopped at zero. An offer that came due but was not chosen keeps a
    // negative timer and stays due until something rearms it.
    m_currentIncentifiedAdsTime -= dt;
    m_currentRateUsTime -= dt;
    m_currentLikeUsTime -= dt;
    m_currentMoreGamesTime -= dt;
    m_currentFollowUsTime -= dt;
    m_currentFreeCoin -= dt;
    m_currentShopTime -= dt;
    m_currentLeaderboardTime -= dt;
    m_currentChangeModeTime -= dt;
    m_currentShareTime -= dt;
}

// Acts only after ActionButton has sent the player outside, and clears the flag, so one trip
// completes one offer.
void ZRewardsMgr::OnApplicationFocus(bool) {
    if (!m_startInterrupt)
        return;
    // Offers worth less than one coin are still marked as done below; they just pay nothing.
    if (m_currentRewardValue >= 1)
        RewardPlayer();
    m_startInterrupt = false;
    const int version = UpdateNumber();
    ZAnalytics* analytics = Analytics();
    switch (m_currentRewardType) {
    case REWARD_TYPES::RATEUS:
        // The version number is stored rather than a plain 1 because RateOpen compares it with the
        // current version.
        Prefs::SetInt("rewardRateUs", version);
        if (analytics)
            analytics->SendRateUsComplete();
        break;
    case REWARD_TYPES::MOREGAMES:
        Prefs::SetInt("rewardMoreGames", version);
        if (analytics)
            analytics->SendMoreGamesComplete();
        break;
    case REWARD_TYPES::LIKEUS:
        Prefs::SetInt("rewardLikeUs", version);
        if (analytics)
            analytics->SendLikeUsComplete();
        break;
    case REWARD_TYPES::FOLLOWUS:
        Prefs::SetInt("rewardFollowUs", version);
        if (analytics)
            analytics->SendFollowUsComplete();
        break;
    default:
        break;
    }
}

void ZRewardsMgr::OnDestroy() {
    // Checked first so that a manager started in the meantime keeps its registration when this one
    // goes.
    if (instance == this)
        instance = nullptr;
    if (live == this)
        live = nullptr;
}

// ---------------------------------------------------------------- scheduler

bool ZRewardsMgr::RateOpen() const {
    // Rating opens again with a higher version: a stored 3 closes it at version 3, but at version
    // 4 the test 3 < 4 holds once the timer is due.
    return m_currentRateUsTime <= 0 && Prefs::GetInt("rewardRateUs") < UpdateNumber();
}

bool ZRewardsMgr::SocialOpen(float timer, const char* key) const {
    // Unlike rating, these offers are done for good: any stored value above 0 closes them,
    // whatever the version is now.
    return timer <= 0 && Prefs::GetInt(key) <= 0;
}

bool ZRewardsMgr::WillShowShopButton() const {
    return m_currentShopTime <= 0;
}

bool ZRewardsMgr::WillShowRewardSuccess() const {
    // Asks the same chooser that ShowRewardSuccess uses, so the two agree as long as no timer or
    // key changes in between.
    return ChooseOffer().has_value();
}

bool ZRewardsMgr::WillShowReward() const {
    return m_currentIncentifiedAdsTime <= 0 || m_currentLeaderboardTime <= 0 || m_currentChangeModeTime <= 0;
}

// The order of the tests is the priority, and nothing is changed here. If the video and the free
// coins are both due, the video wins; the free coins stay due and can follow once the video's
// timer has been rearmed.
std::optional<REWARD_TYPES> ZRewardsMgr::ChooseOffer() const {
    if (m_currentIncentifiedAdsTime <= 0)
        return REWARD_TYPES::WATCHVIDEO;
    if (RateOpen())
        return REWARD_TYPES::RATEUS;
    if (SocialOpen(m_currentLikeUsTime, "rewardLikeUs"))
        return REWARD_TYPES::LIKEUS;
    if (SocialOpen(m_currentMoreGamesTime, "rewardMoreGames"))
        return REWARD_TYPES::MOREGAMES;
    if (SocialOpen(m_currentFollowUsTime, "rewardFollowUs"))
        return REWARD_TYPES::FOLLOWUS;
    if (m_currentFreeCoin <= 0)
        return REWARD_TYPES::FREECOIN;
    return std::nullopt;
}

void ZRewardsMgr::RearmSocial(REWARD_TYPES chosen) {
    // All four social offers start again together, the chosen one two minutes behind the others, so they
    // come one at a time.
    auto arm = [chosen](float& timer, const ZRewardData& data, REWARD_TYPES type) {
        // With a recurring time of 300 for all four and rating chosen, rating restarts at 420 and
        // the other three at 300.
        timer = Seconds(data.timeReccuring, type == chosen ? 120 : 0);
    };
    arm(m_currentRateUsTime, m_rewardRateUs, REWARD_TYPES::RATEUS);
    arm(m_currentLikeUsTime, m_rewardLikeUs, REWARD_TYPES::LIKEUS);
    arm(m_currentMoreGamesTime, m_rewardMoreGames, REWARD_TYPES::MOREGAMES);
    arm(m_currentFollowUsTime, m_rewardFollowUs, REWARD_TYPES::FOLLOWUS);
}

// Does nothing when no offer is due. Otherwise the timer is rearmed as the offer is shown, not
// when it is pressed, so an ignored offer also waits its full time before coming back.
void ZRewardsMgr::ShowRewardSuccess() {
    const std::optional<REWARD_TYPES> offer = ChooseOffer();
    if (!offer)
        return;
    switch (*offer) {
    case REWARD_TYPES::WATCHVIDEO:
        m_currentIncentifiedAdsTime = Seconds(m_rewardWatchVideo.timeReccuring);
        break;
    case REWARD_TYPES::FREECOIN:
        m_currentFreeCoin = Seconds(m_rewardFreeCoin.timeReccuring);
        break;
    default:
        RearmSocial(*offer);
        break;
    }
    ShowButton(Descriptor(*offer));
    AnimateButton();
    // ActionButton and the payout read this type later, so it has to match the descriptor just put
    // on the button.
    m_currentRewardType = *offer;
    offered_ = true;
}

void ZRewardsMgr::ShowShopButton(bool) {
    // Restarted now rather than when the panel opens, so the shop does not count as due again
    // because of the 2.5 seconds of waiting.
    m_currentShopTime = Seconds(m_rewardShop.timeReccuring);
    Later(2.5f, &ZRewardsMgr::ShowShopButtonRoutine);
    m_currentRewardType = REWARD_TYPES::SHOP;
    offered_ = true;
}

// Returns a reference to a member, never a temporary, because ShowButton keeps its address in
// m_currentRewardData.
const ZRewardData& ZRewardsMgr::Descriptor(REWARD_TYPES type) const {
    switch (type) {
    case REWARD_TYPES::SHOP:
        return m_rewardShop;
    case REWARD_TYPES::SHARE:
        return m_rewardShare;
    case REWARD_TYPES::RATEUS:
        return m_rewardRateUs;
    case REWARD_TYPES::MOREGAMES:
        return m_rewardMoreGames;
    case REWARD_TYPES::WATCHVIDEO:
        return m_rewardWatchVideo;
    case REWARD_TYPES::LIKEUS:
        return m_rewardLikeUs;
    case REWARD_TYPES::FOLLOWUS:
        return m_rewardFollowUs;
    case REWARD_TYPES::LEADERBOARD:
        return m_rewardLeaderboard;
    case REWARD_TYPES::CHANGEMODE:
        return m_rewardChangeMode;
    case REWARD_TYPES::FREECOIN:
        return m_rewardFreeCoin;
    }
    // Reached only by a value outside the enumeration, which is treated as the shop.
    return m_rewardShop;
}

// ---------------------------------------------------------------- the button

std::pair<std::string, std::string> ZRewardsMgr::Captions(const ZRewardData& data) {
    // The first string is the main caption, the second the smaller display text. A value of 50
    // gives "EARN +50" above the offer's name; a value of 0 gives the name above "CHECK NOW".
    if (data.rewardValue <= 0)
        return {data.displayName, "CHECK NOW"};
    return {"EARN +" + std::to_string(data.rewardValue), data.displayName};
}

void ZRewardsMgr::ShowButton(const ZRewardData& data) {
    // Activated before anything else because ShowButtonAnimate, called at the end, stops at once
    // on a hidden button. The widgets are optional and skipped when unset.
    if (m_objectButtons)
        m_objectButtons->SetActive(true);
    if (m_imageIcon)
        m_imageIcon->SetSprite(data.icon);
    if (m_imageButton)
        m_imageButton->SetColor(data.baseColor);
    auto [main, second] = Captions(data);
    if (m_text)
        m_text->SetText(std::move(main));
    if (m_textDisplay)
        m_textDisplay->SetText(std::move(second));
    // Blink steps read these members when they run, so chains started by an earlier offer take on
    // the new colours too.
    m_colorBase = data.baseColor;
    m_colorHighlight = data.highlightColor;
    m_currentRewardData = &data;
    // Kept for the payout, which may come long after the button was pressed.
    m_currentRewardValue = data.rewardValue;
    // A new chain every time; an earlier one keeps running until it finds the button hidden.
    ShowButtonAnimate();
}

// One half of the blink. It sets the base colour and queues the other half, which queues this one
// again: base at 0, highlight at 0.5 and base at 1 second. A hidden button queues nothing, which
// is how a chain ends.
void ZRewardsMgr::ShowButtonAnimate() {
    if (!m_objectButtons || !m_objectButtons->activeSelf())
        return;
    if (m_imageButton)
        m_imageButton->SetColor(m_colorBase);
    QueueBlink(true);
}

void ZRewardsMgr::ShowButtonAnimateDown() {
    if (!m_objectButtons || !m_objectButtons->activeSelf())
        return;
    if (m_imageButton)
        m_imageButton->SetColor(m_colorHighlight);
    QueueBlink(false);
}

// Entries before blinkHead_ have already run and those from it onwards are waiting. The flag names
// the step to run when due: true for the highlight, false for the base colour.
void ZRewardsMgr::QueueBlink(bool down) {
    const float due = clock_ + 0.5f;
    // Queued in the same frame as the last run (or at the same instant of a clock too coarse to tell two
    // frames apart): it steps with that run from now on, and being queued last sets the colour.
    if (blinkHead_ < blinkRuns_.size() && blinkRuns_.back().due == due) {
        // Only the direction changes, so the two chains become one and the queue gets no extra
        // entry.
        blinkRuns_.back().down = down;
        return;
    }
    // With no run waiting the storage starts over from the front; clear() keeps the capacity.
    if (blinkHead_ == blinkRuns_.size()) {
        blinkRuns_.clear();
        blinkHead_ = 0;
    } else if (blinkHead_ >= 32 && blinkRuns_.size() == blinkRuns_.capacity()) {
        // Full with spent runs at the front: move the live ones down rather than grow.
        blinkRuns_.erase(blinkRuns_.begin(), blinkRuns_.begin() + static_cast<std::ptrdiff_t>(blinkHead_));
        // The erase moved the waiting runs to the front. With 64 entries and the head at 40, the
        // 24 live ones now occupy 0 to 23.
        blinkHead_ = 0;
    }
    blinkRuns_.push_back({due, down});
}

void ZRewardsMgr::RunBlinkSteps() {
    // Steps queued while running are half a second out, so this pass never reaches them.
    while (blinkHead_ < blinkRuns_.size() && blinkRuns_[blinkHead_].due <= clock_) {
        // Copied out first, because the step queues a new run and that may clear, shift or
        // reallocate the vector.
        const bool down = blinkRuns_[blinkHead_].down;
        // Advanced before the step so that QueueBlink sees this run as spent. Otherwise a lone run
        // would never let the queue start over from the front.
        ++blinkHead_;
        if (down)
            ShowButtonAnimateDown();
        else
            ShowButtonAnimate();
    }
}

// Drops the waiting steps only; the button keeps its current colour and visibility.
void ZRewardsMgr::StopBlinking() {
    blinkRuns_.clear();
    blinkHead_ = 0;
}

void ZRewardsMgr::AnimateButton() {
    if (!m_objectButtons)
        return;
    // A pulse still running would fight over the scale, so it is cancelled and the new one starts
    // from a fixed 0.9, not from wherever the old one stood.
    engine::Tween::Cancel(*m_objectButtons);
    m_objectButtons->transform().SetLocalScale({0.9f, 0.9f, 0.9f});
    engine::Tween::Scale(*m_objectButtons, {1.1f, 1.1f, 1.1f}, 0.2f)
        .SetLoopPingPong(1)
        .SetEase(engine::Ease::IN_OUT_CUBIC);
}

// Runs through Later when the shop offer's delay is over. The panel is activated before it is set
// up, so that a shop becoming live on activation is there for the call.
void ZRewardsMgr::ShowShopButtonRoutine() {
    EndWindUp();
    PlayButton();
    if (m_objectShop)
        m_objectShop->SetActive(true);
    OpenShopScene(false);
}

void ZRewardsMgr::ActionButton() {
    EndWindUp();
    // Hiding the button also ends its blinking, since each chain stops at its next step.
    if (m_objectButtons)
        m_objectButtons->SetActive(false);
    PlayButton();
    ZAnalytics* analytics = Analytics();
    // Flags both managers that the player is leaving for another application; OnApplicationFocus
    // later uses this manager's flag to complete the offer.
    auto outside = [this] {
        m_startInterrupt = true;
        if (ZGameMgr::instance)
            ZGameMgr::instance->m_startInterrupt = true;
    };
    switch (m_currentRewardType) {
    case REWARD_TYPES::SHOP:
        if (m_objectShop)
            m_objectShop->SetActive(true);
        OpenShopScene(true);
        if (analytics)
            analytics->SendShopButton();
        break;
    case REWARD_TYPES::SHARE:
        ShareGame();
        if (analytics)
            analytics->SendShareButton();
        break;
    case REWARD_TYPES::RATEUS:
        if (ZRateUsMgr* rate = ZRateUsMgr::Instance())
            rate->RateUs();
        outside();
        break;
    case REWARD_TYPES::MOREGAMES:
        if (ZFollowUsMgr* follow = ZFollowUsMgr::Instance())
            follow->MoreGames();
        outside();
        break;
    case REWARD_TYPES::WATCHVIDEO:
        // Nothing is paid here; coins depend on the result delivered to the video's callback.
        ShowRewardedVideo();
        break;
    case REWARD_TYPES::LIKEUS:
        if (ZFollowUsMgr* follow = ZFollowUsMgr::Instance())
            follow->LikeUs();
        outside();
        break;
    case REWARD_TYPES::FOLLOWUS:
        if (ZFollowUsMgr* follow = ZFollowUsMgr::Instance())
            follow->FollowUs();
        outside();
        break;
    case REWARD_TYPES::LEADERBOARD:
        if (ZGameMgr::instance && ZGameMgr::instance->isOnline)
            OpenLeaderboard();
        else
            ShowNoInternet();
        break;
    case REWARD_TYPES::CHANGEMODE:
        if (GameScene::instance)
            GameScene::instance->ChangeMode();
        break;
    case REWARD_TYPES::FREECOIN:
        // Pays without a trip outside, but still passes through the online check in RewardPlayer.
        RewardPlayer();
        break;
    }
}

void ZRewardsMgr::ShowRewardedVideo() {
    engine::RewardedVideo& video = engine::Engine::Current().platform().video();
    if (!video.IsReady(kVideoPlacement)) {
        ShowNoInternet();
        return;
    }
    // The callback can arrive after this manager is destroyed. The component reference then yields
    // null and the result is dropped, where a captured this would dangle.
    video.Show(kVideoPlacement, [self = engine::ComponentRef<ZRewardsMgr>(this)](engine::VideoResult result) {
        if (ZRewardsMgr* mgr = self.get())
            mgr->AdCallbackhanler(result);
    });
}

void ZRewardsMgr::AdCallbackhanler(engine::VideoResult result) {
    // Any other result, such as a skipped video, ends here without coins or analytics.
    if (result != engine::VideoResult::FINISHED)
        return;
    RewardPlayer();
    if (ZAnalytics* analytics = Analytics())
        analytics->SendEarnComplete();
}

void ZRewardsMgr::RewardPlayer() {
    // Coins need a game manager that reports being online; otherwise the player sees the
    // no-internet notice and no payout is queued.
    if (!ZGameMgr::instance || !ZGameMgr::instance->isOnline) {
        ShowNoInternet();
        return;
    }
    // The connection is checked only before this delay, not again when the routine runs.
    Later(0.5f, &ZRewardsMgr::RewardPlayerRoutine);
}

void ZRewardsMgr::RewardPlayerRoutine() {
    // Type and value are read when the delay ends, not when the payout was requested.
    const int value = m_currentRewardValue;
    if (ZAnalytics* analytics = Analytics())
        analytics->SendEarnCoinsEvent(std::string("reward") + Name(m_currentRewardType),
                                      static_cast<float>(value));
    if (GameScene::instance)
        GameScene::instance->AddCoins(value, false);
    if (m_objectGetCash)
        m_objectGetCash->SetActive(true);
    if (m_textEarned) // appended: g++ 12 -O2 warns falsely (-Wrestrict) on "+" + std::to_string(...)
        m_textEarned->SetText(std::string("+").append(std::to_string(value)));
    PlayButton();
    if (m_objectGetCash) {
        // The target is relative to the popup's present scale: from 1.0 it grows to 1.2.
        const engine::Vec3 s = m_objectGetCash->transform().localScale();
        engine::Tween::Scale(*m_objectGetCash, {s.x + 0.2f, s.y + 0.2f, s.z + 0.2f}, 0.2f)
            .SetLoopPingPong(1)
            .SetEase(engine::Ease::IN_OUT_CUBIC);
    }
}

void ZRewardsMgr::ShowShop() {
    EndWindUp();
    if (m_objectShop)
        m_objectShop->SetActive(true);
}

void ZRewardsMgr::ShowNoInternet() {
    if (GameScene::instance && GameScene::instance->m_objectNoInternet)
        GameScene::instance->m_objectNoInternet->SetActive(true);
}

void ZRewardsMgr::PlayButton() {
    if (ZAudioMgr* audio = ZAudioMgr::Instance())
        audio->PlaySFX(m_audioButton);
}

// Calls a member function after the delay. The pending call holds a component reference instead of
// this, so it does nothing if the manager has been destroyed by then.
void ZRewardsMgr::Later(float seconds, void (ZRewardsMgr::*step)()) {
    engine::Tween::DelayedCall(seconds, [self = engine::ComponentRef<ZRewardsMgr>(this), step] {
        if (ZRewardsMgr* mgr = self.get())
            (mgr->*step)();
    });
}

} // namespace game
