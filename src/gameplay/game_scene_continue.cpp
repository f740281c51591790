// SPDX-License-Identifier: MIT
// Continue after a rewarded video, the runner actors' hit effects and the three-stage
// level-complete sequence.
#include "gameplay/game_scene.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/render/particle_system.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_text.h"
#include "framework/z_analytics.h"
#include "framework/z_object_mgr.h"
#include "gameplay/game_scene_internal.h"
#include "gameplay/running_enemy.h"
#include "platform/rewarded_video/rewarded_video.h"

namespace game {

using engine::Prefs;
using namespace game_scene_internal;

void GameScene::ShowRewardedVideo() {
    EndWindUp(); // the video covers the field
    // The callback holds a ComponentRef instead of a bare pointer because the video may end after
    // the scene is gone; the result is then dropped.
    engine::Engine::Current().platform().video().Show(
        "rewardedVideo", [self = engine::ComponentRef<GameScene>(this)](engine::VideoResult result) {
            if (GameScene* scene = self.get()) scene->AdCallbackhanler(result);
        });
    SetShown(m_objectWatchVideo, false);
    PlaySFX(m_audioButton);
}

// A finished video resumes at once through ContinueLevel, while any other result goes through
// Later, so a try begun within that second drops the set-up.
void GameScene::AdCallbackhanler(engine::VideoResult result) {
    if (result == engine::VideoResult::FINISHED) {
        ContinueLevel();
        return;
    }
    Later(1, &GameScene::SetupLevel);
}

// Clears the miss off the screen without starting over: level and score keep their values, so a
// score of 7 is shown as 7 again. Unlike SetupLevel, it neither reloads the mode nor puts the can
// back on the kicker.
void GameScene::ContinueLevel() {
    if (ZObjectMgr* pool = ZObjectMgr::Instance()) pool->ResetAll();
    if (!m_listButtons.empty()) SetShown(m_listButtons.front(), true);
    SetText(m_textLevel, "Continue");
    SetText(m_textScore, std::to_string(m_currentScore));
    SetColor(m_textLevel, m_colorTextSuccess);
    SetColor(m_textScore, m_colorTextSuccess);
    SetShown(m_objectMiss, false);
    SetShown(m_objectSuccess, false);
    // The try goes on: the miss's words leave with its banner, so "Continue" is not read beside "Miss!".
    if (m_textMiss) m_textMiss->object().SetActive(false);
    if (m_textHit) m_textHit->object().SetActive(true);
    SetShown(m_objectParticle, false);
    SetShown(m_objectTarget, false);
    // Shown here at any level, whereas SetupLevel shows the hint only below level 5.
    SetShown(m_objectTutorial, true);
    PlaySFX(m_audioButton);
    if (ZAnalytics* analytics = ZAnalytics::Instance()) analytics->SendSkipComplete();
    // The cycle stays in RESULT: the set-up the miss scheduled brings it back to IDLE.
    m_eState = GAME_STATE::START;
}

// Particles left from an earlier burst are cleared before the object moves, and the object is
// active before Play starts the new burst. An object without a particle system is still moved and
// shown.
void GameScene::Burst(engine::SceneObject* particles, engine::Vec3 position) {
    if (!particles) return;
    auto* system = particles->GetComponent<engine::ParticleSystem>();
    if (system) system->Clear();
    particles->transform().SetPosition(position);
    particles->SetActive(true);
    if (system) system->Play();
}

void GameScene::Hit(engine::Vec3 position) {
    Burst(m_objectHitParticle, position);
    PlaySFX(m_audioCatch);
}

void GameScene::HitHeadshot(engine::Vec3 position) {
    Burst(m_objectParticlePerfect, position);
    if (m_objectHeadshot) {
        m_objectHeadshot->SetActive(true);
        // The target is a fixed 1.2, not an addition to the present scale as in Success. The
        // banner is hidden by the tween's completion, so it stays up exactly as long as the pulse
        // runs.
        engine::Tween::Scale(*m_objectHeadshot, {1.2f, 1.2f, 1.2f}, 0.4f)
            .SetLoopPingPong(1)
            .SetEase(engine::Ease::IN_OUT_CUBIC)
            .SetOnComplete([self = engine::ComponentRef<GameScene>(this)] {
                if (GameScene* scene = self.get()) scene->HitHeadshotRoutine();
            });
    }
    PlaySFX(m_audioHeadshot);
}

void GameScene::HitHeadshotRoutine() { SetShown(m_objectHeadshot, false); }

// Gives the level-complete effects at once, then hands over to three delayed steps after 3.5 s, 1
// s and 1.5 s, so the next level is set up 6 s of game time later. The RESULTS state set below
// makes a repeated call return here; without it, a second sequence would be scheduled and the
// rewards reported twice.
void GameScene::Success() {
    if (m_eState == GAME_STATE::RESULTS) return;
    const std::string mode = "mode" + std::to_string(m_currentMode);
    if (ZAnalytics* analytics = ZAnalytics::Instance()) {
        analytics->SendEarnCoinsEvent(mode, float(m_currentLevel));
        // Sent before m_currentAttempts is raised below: with 4 attempts held, the event carries 4
        // and the preference then gets 5.
        analytics->SendLevelComplete(mode, m_currentLevel, m_currentAttempts);
    }
    SetColor(m_textScore, m_colorTextSuccess);
    SetColor(m_textLevel, m_colorTextSuccess);
    PlaySFX(m_audioDie);
    if (m_objectSuccess) {
        m_objectSuccess->SetActive(true);
        // A pulse still running on the banner is cancelled first, so that two tweens do not both
        // drive its scale.
        engine::Tween::Cancel(*m_objectSuccess);
        // The banner grows to the outcome message's size plus the pulse.
        const engine::Vec3 s = m_textMiss ? m_textMiss->object().transform().localScale() : engine::Vec3{1, 1, 1};
        engine::Tween::Scale(*m_objectSuccess, {s.x + 0.2f, s.y + 0.2f, s.z + 0.2f}, 0.2f)
            .SetLoopPingPong(1)
            .SetEase(engine::Ease::IN_OUT_CUBIC);
    }
    SetShown(m_objectParticle, true);
    // The routine loops without an end of its own, so it has to be stopped by the name
    // SpawnEnemyQuick started it under.
    StopRoutine("whileTest");
    Later(3.5f, &GameScene::SuccessRoutine);
    m_eState = GAME_STATE::RESULTS;
    m_currentAttempts += 1;
    Prefs::SetInt("attempts", m_currentAttempts);
    Prefs::SetInt("Hit", m_currentHits);
    RefreshCoinText();
    PlaySFX(m_audioSuccess);
    if (ZAnalytics* analytics = ZAnalytics::Instance()) analytics->SendCurrentCoins(m_currentHits);
    if (m_objectBlonkoHairHead) engine::Tween::Scale(*m_objectBlonkoHairHead, {1, 1, 1}, 0.1f);
    ScatterEnemies();
    // Mode 1 is GAME_MODES::QUICK; its birds are given a velocity of 10 units per second towards
    // negative x.
    if (m_currentMode == 1)
        for (engine::SceneObject* bird : m_listBirds)
            if (bird)
                if (auto* body = bird->GetComponent<engine::RigidBody2D>()) body->SetVelocity({-10, 0});
}

void GameScene::ScatterEnemies() {
    // Every enemy still standing runs away from the ball at 5 times its base speed.
    const float ballX = m_objectBall ? m_objectBall->transform().position().x : 0.0f;
    for (engine::SceneObject* o : m_listEnemies) {
        // Empty entries, objects without a RunningEnemy and enemies already down are passed over.
        RunningEnemy* enemy = o ? o->GetComponent<RunningEnemy>() : nullptr;
        if (!enemy || enemy->IsDown()) continue;
        enemy->Reset(o->transform().position().x > ballX ? -1 : 1, 5, 0, false);
    }
    // The list only refers to the enemies, so clearing it destroys none of them; a later call
    // simply finds no one to move.
    m_listEnemies.clear();
}

void GameScene::SuccessRoutine() {
    SetText(m_textLevel, "Level");
    SetText(m_textScore, std::to_string(m_currentLevel));
    Later(1, &GameScene::SuccessRoutine2);
    PlaySFX(m_audioButton);
}

// Shows the coming level before it is reached: after level 7 the text reads 8 while m_currentLevel
// is still 7. The member itself rises in SuccessRoutine3.
void GameScene::SuccessRoutine2() {
    SetText(m_textScore, std::to_string(m_currentLevel + 1));
    Later(1.5f, &GameScene::SuccessRoutine3);
    PlaySFX(m_audioButton);
}

void GameScene::SuccessRoutine3() {
    SetShown(m_objectSuccess, false);
    m_currentLevel += 1;
    ResetScore();
    // The raised level must be stored before SetupLevel, which reloads the level through
    // RefreshMode; stored later, the old value would come back. SetupLevel also tests the raised
    // value for the hint, so going from 4 to 5 hides it.
    Prefs::SetInt(ModeSaveName(), m_currentLevel);
    SetupLevel();
    PlaySFX(m_audioButton);
}

void GameScene::SpawnEnemyQuick() {
    // The check keeps the routine from starting again once Success has stopped it and the state is
    // RESULTS.
    if (m_eState != GAME_STATE::RESULTS) StartRoutine("whileTest", whileTest());
}

engine::Routine GameScene::whileTest() {
    for (;;) {
        // This wait is what hands control back to the engine in each round; without it the endless
        // loop would never return. A new length between 1.8 and 2.2 s is drawn every time.
        co_await engine::WaitForSeconds{engine::Random::Range(1.8f, 2.2f)};
        engine::Log::Info("while test working");
    }
}

} // namespace game
