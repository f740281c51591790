// SPDX-License-Identifier: MIT
// The kick cycle: the press winds the kicker back, the release kicks the can; then the verdict
// (score or miss), its messages and what follows a miss.
#include "gameplay/game_scene.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_text.h"
#include "framework/leaderboard_data.h"
#include "framework/z_analytics.h"
#include "framework/z_camera_mgr.h"
#include "framework/z_game_mgr.h"
#include "gameplay/game_scene_internal.h"
#include "gameplay/k_can.h"
#include "gameplay/k_chicken.h"
#include "gameplay/reward_offers.h"
#include "gameplay/watch_video_offer.h"
#include "services/achievement_ids.h"
#include "services/z_platform_center_mgr.h"

namespace game {

using engine::Prefs;
using namespace game_scene_internal;

// Runs one kick from press to verdict. A press sets the level up, holds the can still and starts
// winding the kicker back; the release turns the angle reached into a strength, frees the can and
// schedules the kick itself a moment later. Score or Die then gives the verdict and schedules what
// comes next. m_ekState and mouseDown gate the whole path: a press is refused while a try is under
// way or just judged, a release counts only after an accepted press, and the first verdict sets
// RESULT, which makes a second one return at once.
void GameScene::OnButtonDown() {
    if (m_ekState == KGAME_STATE::CHARGING || m_ekState == KGAME_STATE::KICKED || m_ekState == KGAME_STATE::RESULT ||
        mouseDown)
        return;
    SetupLevel();
    PlaySFX(m_audioThrow);
    mouseDown = true;
    // A kinematic body is not moved by forces, so the can stays put during the wind-up; OnButtonUp
    // hands it back to physics just before the kick.
    if (auto* body = m_objectCan->GetComponent<engine::RigidBody2D>()) body->SetKinematic(true);
    engine::Tween::Cancel(*m_objectCharacter);
    const float z = m_objectCharacter->transform().localEulerZ();
    engine::Tween::RotateZ(*m_objectCharacter, z - 170, 6);
    BeginTry();
    SetShown(m_objectEarned, false);
    SetShown(m_objectTutorial, false);
    SetShown(m_objectNoInternet, false);
}

void GameScene::OnButtonUp() {
    // Also covers a wind-up that EndWindUp has called off: it cleared mouseDown, so the late
    // release does not kick.
    if (!mouseDown) return;
    mouseDown = false;
    engine::Tween::Cancel(*m_objectCharacter);
    if (auto* body = m_objectCan->GetComponent<engine::RigidBody2D>()) body->SetKinematic(false);
    // Read after the wind-up tween is cancelled and before the swing starts, since both the swing
    // and the strength come from this angle.
    const float z = m_objectCharacter->transform().localEulerZ();
    // The swing passes the rest pose and ends as far forward as the kicker was wound back.
    engine::Tween::RotateAroundLocal(*m_objectCharacter, {0, 0, 1}, (360 - z) * 2, 0.15f);
    // One unit of strength for each 25 degrees wound back, but at least 0.5. An angle of 335 gives
    // 25 / 25 = 1 and a swing of 50 degrees; 350 gives 0.4, raised to 0.5.
    currentStrength = std::max(0.5f, (360 - z) / 25);
    // The kick falls inside the 0.15 swing, two thirds of the way through. The strength waits in
    // currentStrength because KickRoutine takes no arguments.
    Later(0.1f, &GameScene::KickRoutine);
    m_ekState = KGAME_STATE::KICKED;
    PlaySFX(m_audioKick);
    // Counted at the release, so that Score already finds this kick in both the overall count and
    // the mode's count.
    IncreaseAttempts();
    SetShown(m_objectWatchVideo, false);
}

// tries_ counts accepted presses, even those EndWindUp calls off, while IncreaseAttempts counts
// only releases that kick.
void GameScene::BeginTry() {
    ++tries_;
    m_ekState = KGAME_STATE::CHARGING;
}

// Calls a wind-up off without a kick. mouseDown is cleared whatever the state, but the pose and
// the state are reset only while CHARGING, so a kick already released or judged runs on
// undisturbed.
void GameScene::EndWindUp() {
    mouseDown = false;
    if (m_ekState != KGAME_STATE::CHARGING) return;
    if (m_objectCharacter) {
        engine::Tween::Cancel(*m_objectCharacter);
        m_objectCharacter->transform().SetLocalRotation({});
    }
    m_ekState = KGAME_STATE::IDLE;
}

void GameScene::KickRoutine() {
    // The integer draw runs from -5 to 14. At strength 1 the arguments are 600, 72 and a value
    // from -75 to -56; at 0.5 they are 300, 72 and -40 to -21.
    m_scriptCharacter->Kick(currentStrength * 600, 72,
                            float(engine::Random::Range(-5, 15)) + currentStrength * -70);
}

void GameScene::IncreaseAttempts() {
    m_currentAttempts = engine::SaturatingAdd(m_currentAttempts, 1);
    Prefs::SetInt("attempts", m_currentAttempts);
    // In practice the coin comes at 50, 100, 150 and so on. A count stuck at the largest int
    // leaves 47 after division by 50 and pays nothing.
    if (m_currentAttempts >= 11 && m_currentAttempts % 50 == 0) AddCoins(1, false);
    // From the hundredth kick on this is posted again at every kick, not just once.
    if (m_currentAttempts >= 100) PostAchievement(AchievementIds::inUse().attempts100);
    if (IsCountedMode(m_currentMode)) {
        // The mode's own count, apart from the overall "attempts": it grows with each kick,
        // survives a miss and goes back to 0 in Score.
        const std::string key = ModeKey("Attempts");
        const int a = engine::SaturatingAdd(Prefs::GetInt(key), 1);
        Prefs::SetInt(key, a);
        SetText(m_textTries2, "TRIES " + std::to_string(a));
    } else {
        SetText(m_textTries2, "");
    }
}

std::string GameScene::ScoreMessage(int a) const {
    std::string text;
    ScoreMessageInto(a, text);
    return text;
}

void GameScene::ScoreMessageInto(int a, std::string& out) const {
    out.clear();
    // The first rule that fits wins, so the list has to run from the smallest upTo to the largest.
    // With limits 1 and 5, a = 3 skips the first and takes the second. When no rule fits, out
    // stays empty.
    for (const ScoreMessageRule& rule : m_listScoreMessages) {
        if (!rule.last && a > rule.upTo) continue;
        static constexpr std::string_view kTries = "{tries}";
        // The longest int, -2147483648, takes 11 characters, so the conversion always has room.
        char number[16];
        const std::string_view tries(number, size_t(std::to_chars(number, number + sizeof number, a).ptr - number));
        const std::string_view text = rule.text;
        size_t from = 0;
        // Copies the text before each mark, then the number, and goes on behind the mark. For
        // "Done in {tries} tries" and a = 3, at is 8 and from becomes 15, which leaves " tries"
        // for the append after the loop.
        for (size_t at = text.find(kTries); at != std::string_view::npos; at = text.find(kTries, from)) {
            out.append(text.substr(from, at - from));
            out.append(tries);
            from = at + kTries.size();
        }
        out.append(text.substr(from));
        return;
    }
}

std::string GameScene::MissMessage(int draw) const {
    // Die draws from 0 to 8 whatever the list's length, so with five messages the draws 5 to 8
    // give the fallback text.
    if (draw >= 0 && static_cast<size_t>(draw) < m_listMissMessages.size())
        return m_listMissMessages[static_cast<size_t>(draw)];
    return m_textMissOtherwise;
}

void GameScene::Score(int score) {
    if (m_ekState == KGAME_STATE::RESULT) return;
    m_currentScore = engine::SaturatingAdd(m_currentScore, score);
    SetText(m_textScore, std::to_string(m_currentScore));
    SetColor(m_textScore, m_colorTextCorrect);
    m_currentLevel = m_currentScore;
    SetColor(m_textMiss, m_colorTextCorrect);
    if (m_textMiss) m_textMiss->object().SetActive(true);
    const std::string triesKey = ModeKey("Attempts");
    // Put together in a string kept for it, then copied into the text's own room: no allocation.
    ScoreMessageInto(Prefs::GetInt(triesKey), scoreMessage_);
    if (m_textMiss) m_textMiss->SetText(std::string_view(scoreMessage_));
    // Cleared only once the message has been built from it; the next kick then counts as the first
    // try again.
    Prefs::SetInt(triesKey, 0);
    if (m_textMiss) Pulse(m_textMiss->object(), true);
    AddCoins(1, false);
    SetShown(m_objectWatchVideo, false);
    if (m_textScore) Pulse(m_textScore->object(), false);
    m_ekState = KGAME_STATE::RESULT;
    Judged();
    Later(2, &GameScene::SetupLevel);
    Later(2, &GameScene::ChangeObstacle);
    PlaySFX(m_audioScore);
    StoreModeLevel();
    if (m_objectParticlePerfect && KCan::instance) {
        if (auto* particles = m_objectParticlePerfect->GetComponent<engine::ParticleSystem>()) particles->Clear();
        m_objectParticlePerfect->transform().SetPosition(KCan::instance->transform().position());
        m_objectParticlePerfect->SetActive(true);
        if (auto* particles = m_objectParticlePerfect->GetComponent<engine::ParticleSystem>()) particles->Play();
    }
    // Only a score on the first kick since the scene started raises the count; any other resets it.
    static const std::string kOneTries = "achievement_onetries"; // made once: too long for a string's own room
    const int oneTries = m_currentAttempts == 1 ? Prefs::GetInt(kOneTries) + 1 : 0;
    Prefs::SetInt(kOneTries, oneTries);
    // Equality, not at least: a sixth such score in a row does not post it again.
    if (oneTries == 5) PostAchievement(AchievementIds::inUse().fiveFirstTry);
    if (const std::string& level = AchievementIds::inUse().ForLevel(m_currentLevel); !level.empty())
        PostAchievement(level);
}

void GameScene::Judged() {
    if (WatchVideoOffer* offer = m_watchVideoOffer.get()) offer->Wake();
}

void GameScene::Die() {
    if (m_ekState == KGAME_STATE::RESULT) return;
    SetColor(m_textScore, m_colorTextMiss);
    SetShown(m_objectMiss, true);
    SetShown(m_objectWatchVideo, false);
    SetColor(m_textMiss, m_colorTextSuccess);
    StopRoutine("whileTest");
    if (ZAnalytics* analytics = ZAnalytics::Instance())
        analytics->SendLevelFail("mode" + std::to_string(m_currentMode), m_currentLevel, m_currentScore);
    SetText(m_textMiss, MissMessage(engine::Random::Range(0, 9)));
    if (m_textMiss) m_textMiss->object().SetActive(true);
    if (m_textMiss) Pulse(m_textMiss->object(), true);
    if (ZCameraMgr::instance) ZCameraMgr::instance->DoShake();
    PlaySFX(m_audioDie);
    m_ekState = KGAME_STATE::RESULT;
    Judged();
    Prefs::SetInt("Hit", m_currentHits);
    RefreshCoinText();
    StoreModeLevel();
    // StoreModeLevel may just have raised the level to the score, which makes this 0. The
    // subtraction is done in double because the difference of two ints can overflow.
    if (ZAnalytics* analytics = ZAnalytics::Instance())
        analytics->SendEarnCoinsEvent("mode" + std::to_string(m_currentMode),
                                      float(double(m_currentLevel) - double(m_currentScore)));
    AfterMiss();
    // The mode's best level, not this try's result.
    const LeaderboardData& mode = ZGameMgr::instance->m_listLeaderboard.at(size_t(m_currentMode));
    if (ZPlatformCenterMgr* center = ZPlatformCenterMgr::Instance())
        center->PostScore(Prefs::GetInt(mode.saveName), mode.leaderboardAndroid);
}

// The branches are tried in order and exactly one runs: the shop button, then a plain restart
// below level 3, then the reward, then a plain restart. Only the shop branch does not schedule
// SetupLevel itself.
void GameScene::AfterMiss() {
    RewardOffers* rewards = RewardOffers::live;
    // With five birds the purchase count must be below 4. The size is cast before the subtraction,
    // so an empty list gives -1 instead of wrapping to a huge number.
    const bool affordable = m_currentHits >= GetCurrentShopPrice() &&
                            m_currentPurchaseCount < static_cast<int>(m_listShopBirds.size()) - 1;
    if (rewards && affordable && rewards->WillShowShopButton()) {
        rewards->ShowShopButton(false);
        Later(1, &GameScene::ShowShopAvailable);
    } else if (m_currentLevel < 3) {
        Later(1, &GameScene::SetupLevel);
    } else if (rewards && rewards->WillShowRewardSuccess()) {
        rewards->ShowRewardSuccess();
        Later(2, &GameScene::SetupLevel);
    } else {
        Later(1, &GameScene::SetupLevel);
    }
}

void GameScene::Pulse(engine::SceneObject& object, bool resetScale) {
    engine::Tween::Cancel(object);
    // With the reset a pulse grows from 0.5 to 0.7 in x and y, whatever scale a cancelled one left
    // behind; without it the pulse starts from the present scale.
    if (resetScale) object.transform().SetLocalScale({0.5f, 0.5f, 1});
    const engine::Vec3 s = object.transform().localScale();
    engine::Tween::Scale(object, {s.x + 0.2f, s.y + 0.2f, s.z + 0.2f}, 0.2f)
        .SetLoopPingPong(1)
        .SetEase(engine::Ease::IN_OUT_CUBIC);
}

} // namespace game
