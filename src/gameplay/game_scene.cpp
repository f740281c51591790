// SPDX-License-Identifier: MIT
#include "gameplay/game_scene.h"

#include "gameplay/running_enemy.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/render/camera.h"
#include "engine/core/engine.h"
#include "engine/render/particle_system.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/scene/scene_object.h"
#include "engine/core/static_reset.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "framework/z_analytics.h"
#include "framework/z_audio_mgr.h"
#include "framework/z_camera_mgr.h"
#include "framework/z_game_mgr.h"
#include "framework/z_object_mgr.h"
#include "gameplay/economy_prefs.h"
#include "gameplay/hole.h"
#include "gameplay/k_can.h"
#include "gameplay/k_chicken.h"
#include "gameplay/reward_offers.h"
#include "platform/java/java_bridge.h"
#include "platform/permissions/runtime_permissions.h"
#include "platform/url/url_encoding.h"
#include "services/achievement_ids.h"
#include "services/screenshot_capture.h"
#include "services/share_settings.h"
#include "services/social_links.h"
#include "services/z_ads_mgr.h"
#include "services/z_follow_us_mgr.h"
#include "services/z_notification_mgr.h"
#include "services/z_platform_center_mgr.h"
#include "services/z_rate_us_mgr.h"
#include "services/z_service_screens.h"
#include "gameplay/platform_object.h"
#include "gameplay/running_enemy.h"
#include "gameplay/shop_panel.h"
#include "gameplay/watch_video_offer.h"

namespace game {

using engine::Prefs;

static engine::StaticReset s_reset([] {
    GameScene::instance = nullptr;
    PanelClick::live = nullptr;
});

namespace {
constexpr int kCharacters = 20;
constexpr int kBalls = 10;

void WriteDefault(const std::string& key, int value) {
    if (!Prefs::HasKey(key)) Prefs::SetInt(key, value);
}

void SetShown(engine::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetText(engine::UiText* text, std::string value) {
    if (text) text->SetText(std::move(value));
}

void SetColor(engine::UiText* text, engine::Color color) {
    if (text) text->SetColor(color);
}
} // namespace

// ---------------------------------------------------------------- start-up

void GameScene::Awake() {
    instance = this;
    PanelClick::live = this;
    engine::Application::SetTargetFrameRate(60);
    for (const char* key : {"Hit", "Mode", "currentBird", "currentPurchaseCount", "attempts", "achievement_onetries"})
        WriteDefault(key, 0);
    for (int i = 0; i < kCharacters; ++i) WriteDefault("birdbought" + std::to_string(i), i == 0 ? 1 : 0);
    for (int i = 0; i < kBalls; ++i) WriteDefault("ballbought" + std::to_string(i), i == 0 ? 1 : 0);
    Prefs::Save();
    if (ZAudioMgr* audio = ZAudioMgr::Instance()) audio->SetEnabled(true);
    if (ZAdsMgr* ads = ZAdsMgr::Instance()) ads->SetEnabled(true);
    if (ZPlatformCenterMgr* center = ZPlatformCenterMgr::Instance()) center->SetEnabled(true);
    if (ZNotificationMgr* notifications = ZNotificationMgr::Instance()) notifications->SetEnabled(true);
    engine::Time::SetTimeScale(1.1f);
}

void GameScene::Start() {
    m_CameraComponent = engine::Camera::main();
    WriteDefault("Level", 1);
    for (size_t i = 0; i < m_listModes.size(); ++i) WriteDefault("Attempts" + std::to_string(i), 0);
    if (ZPlatformCenterMgr* center = ZPlatformCenterMgr::Instance()) center->Login();
    if (ZObjectMgr* pool = ZObjectMgr::Instance())
        for (const engine::Prefab* platform : m_listPlatformPrefabObjects)
            if (platform) pool->AddNewObject(platform->name, 2, std::string());
    EconomyPrefs::Mend({kCharacters, kBalls, int(m_listPrices.size()), m_maxCoins});
    m_currentPurchaseCount = Prefs::GetInt("currentPurchaseCount");
    m_currentHits = Prefs::GetInt("Hit");
    RefreshCoinText();
    m_currentBird = Prefs::GetInt("currentBird");
    m_currentMode = m_fixedMode >= 0 ? m_fixedMode : Prefs::GetInt("Mode");
    const int modes = ZGameMgr::instance ? int(ZGameMgr::instance->m_listLeaderboard.size()) : 0;
    if (m_currentMode < 0 || m_currentMode >= modes) {
        // A stored mode the table no longer has would break every set-up; start in the first mode.
        engine::Log::Warning("Stored mode " + std::to_string(m_currentMode) + " is not in the mode table; using 0");
        m_currentMode = 0;
    }
    // No operation writes the bare key, so the count starts at 0 each time the scene starts.
    m_currentAttempts = Prefs::GetInt("Attempts");
    SetText(m_textModes, "TRIES 0");
    SetShown(m_objectWatchVideo, false);
    SetupLevel();
    UseBird(m_currentBird);
    m_eState = GAME_STATE::START;
    m_ekState = KGAME_STATE::START;
    ChangeObstacle();
}

void GameScene::OnDestroy() {
    if (instance == this) instance = nullptr;
    if (PanelClick::live == this) PanelClick::live = nullptr;
}

// ---------------------------------------------------------------- every frame

void GameScene::Update() {
    // Only the back key moves it.
    SleepUntilKey();
    if (ZGameMgr::instance && ZGameMgr::instance->isPause) return;
    if (!engine::Engine::Current().input().GetKeyDown(engine::Key::BACK)) return;
    if (m_backKeyFirst && m_backKeyFirst()) return;
    if (m_objectShop && m_objectShop->activeInHierarchy()) {
        m_objectShop->SetActive(false);
        PlaySFX(m_audioButton);
        return;
    }
    if (ZServiceScreens::CloseOpen()) {
        PlaySFX(m_audioButton);
        return;
    }
    if (m_backSceneIndex >= 0) {
        PlaySFX(m_audioButton);
        engine::Objects::LoadScene(m_backSceneIndex);
        return;
    }
    engine::Application::Quit();
}

// ---------------------------------------------------------------- set-up of a try

void GameScene::SetupLevel() {
    if (ZObjectMgr* pool = ZObjectMgr::Instance()) pool->ResetAll();
    // The bottle scene has no kicker and no can.
    if (m_objectCharacter) m_objectCharacter->transform().SetLocalRotation({});
    if (m_objectCan) {
        m_objectCan->transform().SetLocalRotation({});
        m_objectCan->transform().SetPosition(m_scriptCharacter->m_objectCanSpawn->transform().position());
        if (KCan* can = m_objectCan->GetComponent<KCan>()) can->Reset();
    }
    // The level held before RefreshMode reloads it: 0 at start-up, so the hint shows until the first press.
    SetShown(m_objectTutorial, m_currentLevel < 5);
    RefreshMode();
    ResetModeText();
    SetColor(m_textLevel, m_colorTextSuccess);
    SetColor(m_textScore, m_colorTextSuccess);
    SetShown(m_objectMiss, false);
    SetShown(m_objectSuccess, false);
    if (m_textHit) m_textHit->object().SetActive(true);
    SetShown(m_objectReadyUnlock, false);
    SetShown(m_objectHeadshot, false);
    SetShown(m_objectParticle, false);
    UpdateCamera();
    m_ekState = KGAME_STATE::IDLE;
    if (ZAnalytics* analytics = ZAnalytics::Instance())
        analytics->SendLevelStart("mode" + std::to_string(m_currentMode), m_currentLevel, m_currentAttempts);
    Prefs::Save();
    if (IsCountedMode(m_currentMode)) {
        const int a = Prefs::GetInt(ModeKey("Attempts"));
        SetText(m_textTries2, a != 0 ? "TRIES " + std::to_string(a) : std::string());
    } else {
        SetText(m_textTries2, "");
    }
    if (m_onSetupLevel) m_onSetupLevel();
}

int GameScene::GetLevel() const {
    return m_currentMode == int(GAME_MODES::ENDLESS) ? m_currentScore : m_currentLevel;
}

// ---------------------------------------------------------------- the kick cycle

void GameScene::OnButtonDown() {
    if (m_ekState == KGAME_STATE::CHARGING || m_ekState == KGAME_STATE::KICKED || m_ekState == KGAME_STATE::RESULT ||
        mouseDown)
        return;
    SetupLevel();
    PlaySFX(m_audioThrow);
    mouseDown = true;
    if (auto* body = m_objectCan->GetComponent<engine::RigidBody2D>()) body->SetKinematic(true);
    engine::Tween::Cancel(*m_objectCharacter);
    const float z = m_objectCharacter->transform().localEulerZ();
    engine::Tween::RotateZ(*m_objectCharacter, z - 170, 6);
    m_ekState = KGAME_STATE::CHARGING;
    SetShown(m_objectEarned, false);
    SetShown(m_objectTutorial, false);
    SetShown(m_objectNoInternet, false);
}

void GameScene::OnButtonUp() {
    if (!mouseDown) return;
    mouseDown = false;
    engine::Tween::Cancel(*m_objectCharacter);
    if (auto* body = m_objectCan->GetComponent<engine::RigidBody2D>()) body->SetKinematic(false);
    const float z = m_objectCharacter->transform().localEulerZ();
    // The swing passes the rest pose and ends as far forward as the kicker was wound back.
    engine::Tween::RotateAroundLocal(*m_objectCharacter, {0, 0, 1}, (360 - z) * 2, 0.15f);
    currentStrength = std::max(0.5f, (360 - z) / 25);
    Later(0.1f, &GameScene::KickRoutine);
    m_ekState = KGAME_STATE::KICKED;
    PlaySFX(m_audioKick);
    IncreaseAttempts();
    SetShown(m_objectWatchVideo, false);
}

void GameScene::KickRoutine() {
    m_scriptCharacter->Kick(currentStrength * 600, 72,
                            float(engine::Random::Range(-5, 15)) + currentStrength * -70);
}

void GameScene::IncreaseAttempts() {
    m_currentAttempts = engine::SaturatingAdd(m_currentAttempts, 1);
    Prefs::SetInt("attempts", m_currentAttempts);
    if (m_currentAttempts >= 11 && m_currentAttempts % 50 == 0) AddCoins(1, false);
    if (m_currentAttempts >= 100) PostAchievement(AchievementIds::inUse().attempts100);
    if (IsCountedMode(m_currentMode)) {
        const std::string key = ModeKey("Attempts");
        const int a = engine::SaturatingAdd(Prefs::GetInt(key), 1);
        Prefs::SetInt(key, a);
        SetText(m_textTries2, "TRIES " + std::to_string(a));
    } else {
        SetText(m_textTries2, "");
    }
}

std::string GameScene::ScoreMessage(int a) const {
    for (const ScoreMessageRule& rule : m_listScoreMessages) {
        if (!rule.last && a > rule.upTo) continue;
        std::string text = rule.text;
        static constexpr std::string_view kTries = "{tries}";
        for (size_t at = text.find(kTries); at != std::string::npos; at = text.find(kTries, at))
            text.replace(at, kTries.size(), std::to_string(a));
        return text;
    }
    return {};
}

std::string GameScene::MissMessage(int draw) const {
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
    SetText(m_textMiss, ScoreMessage(Prefs::GetInt(triesKey)));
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
    const int oneTries = m_currentAttempts == 1 ? Prefs::GetInt("achievement_onetries") + 1 : 0;
    Prefs::SetInt("achievement_onetries", oneTries);
    if (oneTries == 5) PostAchievement(AchievementIds::inUse().fiveFirstTry);
    if (const std::string level = AchievementIds::inUse().ForLevel(m_currentLevel); !level.empty())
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
    if (m_textMiss) Pulse(m_textMiss->object(), true);
    if (ZCameraMgr::instance) ZCameraMgr::instance->DoShake();
    PlaySFX(m_audioDie);
    m_ekState = KGAME_STATE::RESULT;
    Judged();
    Prefs::SetInt("Hit", m_currentHits);
    RefreshCoinText();
    StoreModeLevel();
    if (ZAnalytics* analytics = ZAnalytics::Instance())
        analytics->SendEarnCoinsEvent("mode" + std::to_string(m_currentMode),
                                      float(double(m_currentLevel) - double(m_currentScore)));
    AfterMiss();
    // The mode's best level, not this try's result.
    const LeaderboardData& mode = ZGameMgr::instance->m_listLeaderboard.at(size_t(m_currentMode));
    if (ZPlatformCenterMgr* center = ZPlatformCenterMgr::Instance())
        center->PostScore(Prefs::GetInt(mode.saveName), mode.leaderboardAndroid);
}

void GameScene::AfterMiss() {
    RewardOffers* rewards = RewardOffers::live;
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
    if (resetScale) object.transform().SetLocalScale({0.5f, 0.5f, 1});
    const engine::Vec3 s = object.transform().localScale();
    engine::Tween::Scale(object, {s.x + 0.2f, s.y + 0.2f, s.z + 0.2f}, 0.2f)
        .SetLoopPingPong(1)
        .SetEase(engine::Ease::IN_OUT_CUBIC);
}

// ---------------------------------------------------------------- continue, hit effects, level complete

void GameScene::ShowRewardedVideo() {
    engine::Engine::Current().platform().video().Show(
        "rewardedVideo", [self = engine::ComponentRef<GameScene>(this)](engine::VideoResult result) {
            if (GameScene* scene = self.get()) scene->AdCallbackhanler(result);
        });
    SetShown(m_objectWatchVideo, false);
    PlaySFX(m_audioButton);
}

void GameScene::AdCallbackhanler(engine::VideoResult result) {
    if (result == engine::VideoResult::FINISHED) {
        ContinueLevel();
        return;
    }
    Later(1, &GameScene::SetupLevel);
}

void GameScene::ContinueLevel() {
    if (ZObjectMgr* pool = ZObjectMgr::Instance()) pool->ResetAll();
    if (!m_listButtons.empty()) SetShown(m_listButtons.front(), true);
    SetText(m_textLevel, "Continue");
    SetText(m_textScore, std::to_string(m_currentScore));
    SetColor(m_textLevel, m_colorTextSuccess);
    SetColor(m_textScore, m_colorTextSuccess);
    SetShown(m_objectMiss, false);
    SetShown(m_objectSuccess, false);
    if (m_textHit) m_textHit->object().SetActive(true);
    SetShown(m_objectParticle, false);
    SetShown(m_objectTarget, false);
    SetShown(m_objectTutorial, true);
    PlaySFX(m_audioButton);
    if (ZAnalytics* analytics = ZAnalytics::Instance()) analytics->SendSkipComplete();
    // The cycle stays in RESULT: the set-up the miss scheduled brings it back to IDLE.
    m_eState = GAME_STATE::START;
}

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

void GameScene::Success() {
    if (m_eState == GAME_STATE::RESULTS) return;
    const std::string mode = "mode" + std::to_string(m_currentMode);
    if (ZAnalytics* analytics = ZAnalytics::Instance()) {
        analytics->SendEarnCoinsEvent(mode, float(m_currentLevel));
        analytics->SendLevelComplete(mode, m_currentLevel, m_currentAttempts);
    }
    SetColor(m_textScore, m_colorTextSuccess);
    SetColor(m_textLevel, m_colorTextSuccess);
    PlaySFX(m_audioDie);
    if (m_objectSuccess) {
        m_objectSuccess->SetActive(true);
        engine::Tween::Cancel(*m_objectSuccess);
        // The banner grows to the outcome message's size plus the pulse.
        const engine::Vec3 s = m_textMiss ? m_textMiss->object().transform().localScale() : engine::Vec3{1, 1, 1};
        engine::Tween::Scale(*m_objectSuccess, {s.x + 0.2f, s.y + 0.2f, s.z + 0.2f}, 0.2f)
            .SetLoopPingPong(1)
            .SetEase(engine::Ease::IN_OUT_CUBIC);
    }
    SetShown(m_objectParticle, true);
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
    if (m_currentMode == 1)
        for (engine::SceneObject* bird : m_listBirds)
            if (bird)
                if (auto* body = bird->GetComponent<engine::RigidBody2D>()) body->SetVelocity({-10, 0});
}

void GameScene::ScatterEnemies() {
    // Every enemy still standing runs away from the ball at 5 times its base speed.
    const float ballX = m_objectBall ? m_objectBall->transform().position().x : 0.0f;
    for (engine::SceneObject* o : m_listEnemies) {
        RunningEnemy* enemy = o ? o->GetComponent<RunningEnemy>() : nullptr;
        if (!enemy || enemy->IsDown()) continue;
        enemy->Reset(o->transform().position().x > ballX ? -1 : 1, 5, 0, false);
    }
    m_listEnemies.clear();
}

void GameScene::SuccessRoutine() {
    SetText(m_textLevel, "Level");
    SetText(m_textScore, std::to_string(m_currentLevel));
    Later(1, &GameScene::SuccessRoutine2);
    PlaySFX(m_audioButton);
}

void GameScene::SuccessRoutine2() {
    SetText(m_textScore, std::to_string(m_currentLevel + 1));
    Later(1.5f, &GameScene::SuccessRoutine3);
    PlaySFX(m_audioButton);
}

void GameScene::SuccessRoutine3() {
    SetShown(m_objectSuccess, false);
    m_currentLevel += 1;
    ResetScore();
    Prefs::SetInt(ModeSaveName(), m_currentLevel);
    SetupLevel();
    PlaySFX(m_audioButton);
}

void GameScene::SpawnEnemyQuick() {
    if (m_eState != GAME_STATE::RESULTS) StartRoutine("whileTest", whileTest());
}

engine::Routine GameScene::whileTest() {
    for (;;) {
        co_await engine::WaitForSeconds{engine::Random::Range(1.8f, 2.2f)};
        engine::Log::Info("while test working");
    }
}

// ---------------------------------------------------------------- endless platforms

namespace {
int FloorMod(int a, int n) { return ((a % n) + n) % n; }
} // namespace

engine::Vec3 GameScene::GetPlatform(int level) const {
    const auto& S = m_listPlatformStats;
    const auto& R = m_listPlatformStatsControlledRandom;
    const auto& X = m_listPlatformStatsControlledRandomRelax;
    if (S.empty()) throw std::out_of_range("GameScene: the platform table is empty");
    level = std::max(level, 0);
    const int count = int(S.size());
    const bool relax = m_currentMode == 3;
    auto random = [&] { return R.empty() ? level : R[size_t(FloorMod(level - 299, int(R.size())))]; };
    int index = level;
    if (level >= 299) index = random();
    else if (relax && level >= 2 && !X.empty()) index = X[size_t(FloorMod(level - 2, int(X.size())))];
    // A level beyond a shorter table plays on the random rule too.
    else if (level >= count) index = random();
    if (index < 0 || index >= count) index = FloorMod(index, count);
    engine::Vec3 e = S[size_t(index)];
    if (relax) {
        e.x = std::min(e.x, 17.0f);
        e.y = std::min(e.y, 8.0f);
    }
    return e;
}

engine::SceneObject* GameScene::SpawnObject(int index, engine::Vec3 position) {
    const engine::Prefab* prefab = m_listPlatformPrefabObjects.at(size_t(index));
    ZObjectMgr* pool = ZObjectMgr::Instance();
    if (!prefab || !pool) return nullptr;
    return &pool->Spawn2D(prefab->name, {position.x, position.y});
}

void GameScene::HeightLock(engine::SceneObject& platform) {
    const auto* p = platform.GetComponent<PlatformObject>();
    if (!p || !p->isHeightLock) return;
    platform.transform().SetLocalPosition({platform.transform().localPosition().x, p->defaultHeight, 0});
}

namespace {
engine::SceneObject* Numbered(engine::SceneObject* platform, int number) {
    if (!platform) return nullptr;
    if (auto* p = platform->GetComponent<PlatformObject>()) p->currentNumber = number;
    return platform;
}
MOVESTATES MovingOf(const engine::SceneObject* platform) {
    const auto* p = platform ? platform->GetComponent<PlatformObject>() : nullptr;
    return p ? p->isMoving : MOVESTATES::STATIC;
}
} // namespace

engine::SceneObject* GameScene::ResetPlatforms() {
    const int L = m_currentLevel;
    float sum = 0;
    for (int i = 0; i < L; ++i) sum += GetPlatform(i).x;
    if (ZObjectMgr* pool = ZObjectMgr::Instance()) pool->ResetAll();
    const engine::Vec3 p = GetPlatform(L);
    engine::SceneObject* current = Numbered(SpawnObject(int(std::floor(p.z)), {sum, p.y, 0}), L);
    if (current) HeightLock(*current);
    const engine::Vec3 q = GetPlatform(L + 1);
    engine::SceneObject* target = Numbered(SpawnObject(int(std::floor(q.z)), {sum + p.x, q.y, 0}), L + 1);
    if (target) HeightLock(*target);
    m_targetPlatform = target;
    auto putBottle = [this](engine::SceneObject& platform) {
        const auto* po = platform.GetComponent<PlatformObject>();
        if (m_objectBottle && po && po->spawnArea) m_objectBottle->transform().SetPosition(po->spawnArea->transform().position());
    };
    const MOVESTATES currentMove = MovingOf(current), targetMove = MovingOf(target);
    if (current && currentMove == MOVESTATES::MOVELEFTRIGHT) {
        engine::Tween::Cancel(*current);
        putBottle(*current);
    }
    if (target && targetMove == MOVESTATES::MOVELEFTRIGHT) {
        engine::Tween::Cancel(*target);
        engine::Tween::MoveLocalAxis(*target, 0, target->transform().localPosition().x - 8,
                                     engine::Random::Range(2.0f, 5.0f))
            .SetLoopPingPong(-1);
    }
    if (current && currentMove == MOVESTATES::MOVEUPDOWN) {
        engine::Tween::Cancel(*current);
        putBottle(*current);
    }
    if (target && targetMove == MOVESTATES::MOVEUPDOWN) {
        engine::Tween::Cancel(*target);
        engine::Tween::MoveLocalAxis(*target, 1, target->transform().localPosition().y - 8,
                                     engine::Random::Range(2.0f, 5.0f))
            .SetLoopPingPong(-1);
    }
    return current;
}

engine::SceneObject* GameScene::SpawnPlatforms(bool isInitial) {
    const auto& S = m_listPlatformStats;
    if (S.empty()) throw std::out_of_range("GameScene: the platform table is empty");
    // Entries 0 to 99; a shorter table gives its own entries only.
    const engine::Vec3 e = S[size_t(engine::Random::Range(0, std::min(100, int(S.size()))))];
    if (!isInitial) m_currentPlatformWidth += e.x;
    engine::SceneObject* platform =
        Numbered(SpawnObject(int(std::floor(e.z)), {m_currentPlatformWidth, e.y, 0}), m_currentPlatformIndex);
    if (platform) HeightLock(*platform);
    m_currentPlatformIndex += 1;
    return platform;
}

void GameScene::DebugSpawnAll() {
    if (ZObjectMgr* pool = ZObjectMgr::Instance()) pool->ResetAll();
    float sum = 0;
    int n = 0;
    for (const engine::Vec3& e : m_listPlatformStats) {
        sum += e.x;
        if (engine::SceneObject* platform = Numbered(SpawnObject(int(std::floor(e.z)), {sum, e.y, 0}), n))
            HeightLock(*platform);
        ++n;
    }
}

// ---------------------------------------------------------------- coins, characters and balls

int GameScene::GetCurrentShopPrice() const {
    // The price list is checked at start to cover every character; should a saved count still run past
    // it, the last price stands rather than a read beyond the list.
    if (m_listPrices.empty()) return 0;
    return m_listPrices[size_t(std::clamp(m_currentPurchaseCount, 0, int(m_listPrices.size()) - 1))];
}

void GameScene::RefreshCoinText() {
    SetText(m_textHit,
            std::to_string(m_currentHits) + "/" + std::to_string(GetCurrentShopPrice()) + m_stringSuffix);
}

void GameScene::AddCoins(int index, bool playSound) {
    const long long sum = static_cast<long long>(m_currentHits) + index;
    m_currentHits = static_cast<int>(std::clamp<long long>(sum, 0, m_maxCoins));
    Prefs::SetInt("Hit", m_currentHits);
    RefreshCoinText();
    if (playSound) PlaySFX(m_audioCoin);
}

void GameScene::UseBird(int count) {
    if (count < 0 || count >= int(m_listShopBirds.size())) {
        engine::Log::Warning("No character " + std::to_string(count) + " in the shop");
        return;
    }
    if (Prefs::GetInt(EconomyPrefs::CharacterKey(count)) <= 0) {
        BuyBird(count);
        PlaySFX(m_audioBuy);
    } else {
        m_currentBird = count;
        SetShown(m_objectShop, false);
        if (m_rendererCharacterChicken)
            m_rendererCharacterChicken->SetSprite(m_listShopBirds[size_t(count)].spriteImage);
        SetupBird();
        Prefs::SetInt("currentBird", count);
        PlaySFX(m_audioButton);
        if (ZAnalytics* analytics = ZAnalytics::Instance()) analytics->SendUseChar(count);
    }
    m_eState = GAME_STATE::IDLE;
}

void GameScene::SetupBird() {
    for (size_t i = 0; i < m_listShopBirds.size(); ++i)
        SetShown(m_listShopBirds[i].objectImage, int(i) == m_currentBird);
}

void GameScene::BuyBird(int count) {
    const int price = GetCurrentShopPrice();
    if (m_currentHits < price) return;
    const std::string key = EconomyPrefs::CharacterKey(count);
    if (Prefs::GetInt(key) != 0) return;
    m_currentHits -= price;
    Prefs::SetInt("Hit", m_currentHits);
    Prefs::SetInt(key, 1);
    if (ZAnalytics* analytics = ZAnalytics::Instance()) {
        analytics->SendSpendShopItemEvent(key, float(price));
        analytics->SendCharComplete("char", count);
    }
    m_currentPurchaseCount += 1;
    Prefs::SetInt("currentPurchaseCount", m_currentPurchaseCount);
    Prefs::Save();
    RefreshCoinText();
    if (ShopPanel::live) ShopPanel::live->SetupScene(true, true);
    int owned = 0;
    for (size_t i = 0; i < m_listShopBirds.size(); ++i)
        if (Prefs::GetInt(EconomyPrefs::CharacterKey(int(i))) == 1) ++owned;
    if (owned >= 15) PostAchievement(AchievementIds::inUse().characters15);
}

void GameScene::BuyBall(int count) {
    const std::string key = EconomyPrefs::BallKey(count);
    if (count >= 0 && count < kBalls && m_currentHits >= m_ballPrice && Prefs::GetInt(key) == 0) {
        m_currentHits -= m_ballPrice;
        Prefs::SetInt("Hit", m_currentHits);
        Prefs::SetInt(key, 1);
        if (ZAnalytics* analytics = ZAnalytics::Instance()) {
            analytics->SendSpendShopItemEvent(key, float(m_ballPrice));
            analytics->SendCharComplete("ball", count);
        }
        RefreshCoinText();
        if (ShopPanel::live) ShopPanel::live->SetupScene(true, false);
    }
    PlaySFX(m_audioButton);
}

// ---------------------------------------------------------------- home overlay

void GameScene::ShowHomeUI() {
    for (engine::SceneObject* button : m_listButtons) SetShown(button, true);
    SetShown(m_objectTopBar, true);
    m_eState = GAME_STATE::START;
}

void GameScene::ShowShop() {
    SetShown(m_objectShop, true);
    if (ShopPanel::live) ShopPanel::live->SetupScene(true, false);
    PlaySFX(m_audioButton);
    if (ZAnalytics* analytics = ZAnalytics::Instance()) analytics->SendShopButton();
    // The press that opened the shop must not wind the kicker up.
    m_eState = GAME_STATE::START;
    mouseDown = false;
}

void GameScene::ShowShopAvailable() {
    if (m_objectReadyUnlock) {
        m_objectReadyUnlock->SetActive(true);
        const engine::Vec3 s = m_objectReadyUnlock->transform().localScale();
        engine::Tween::Scale(*m_objectReadyUnlock, {s.x + 0.2f, s.y + 0.2f, s.z + 0.2f}, 0.2f)
            .SetLoopPingPong(1)
            .SetEase(engine::Ease::IN_OUT_CUBIC);
    }
    Later(1.505f, &GameScene::SetupLevel);
    PlaySFX(m_audioButton);
}

void GameScene::ShowReward() {
    Later(2, &GameScene::SetupLevel);
    PlaySFX(m_audioButton);
}

void GameScene::Resume() {
    if (ZGameMgr::instance) ZGameMgr::instance->Resume();
    PlaySFX(m_audioButton);
}

bool GameScene::IsPointerOverUIObject() const {
    const engine::Vec2 at = engine::Engine::Current().input().pointerPosition();
    return !engine::Engine::Current().ui().RaycastAll(at).empty();
}

// ---------------------------------------------------------------- levels and modes

const std::string& GameScene::ModeSaveName() const {
    return ZGameMgr::instance->m_listLeaderboard.at(size_t(m_currentMode)).saveName;
}

std::string GameScene::ModeKey(const std::string& prefix) const { return prefix + std::to_string(m_currentMode); }

void GameScene::RefreshMode() {
    m_currentLevel = Prefs::GetInt(ModeSaveName());
    ResetScore();
}

void GameScene::ResetScore() {
    SetText(m_textLevel, "Level");
    m_currentScore = m_currentLevel;
    SetText(m_textScore, std::to_string(m_currentScore));
}

void GameScene::ResetModeText() {
    const int m = m_currentMode;
    SetText(m_textLevel, (m == 1 || m == 2 || m == 5 || m == 6) ? "Highscore" : "LEVEL");
}

void GameScene::StoreModeLevel() {
    const std::string& key = ModeSaveName();
    if (Prefs::GetInt(key) < m_currentScore) {
        Prefs::SetInt(key, m_currentScore);
        Prefs::Save();
        m_currentLevel = m_currentScore;
    }
}

void GameScene::ChangeMode() {
    const int count = int(ZGameMgr::instance->m_listLeaderboard.size());
    m_currentMode += 1;
    if (m_currentMode >= count) m_currentMode = 0;
    RefreshMode();
    if (ZAnalytics* analytics = ZAnalytics::Instance()) analytics->SendModesButton();
    SetText(m_textModes, ZGameMgr::instance->m_listLeaderboard[size_t(m_currentMode)].name + " MODE");
    Prefs::SetInt("Mode", m_currentMode);
    ResetModeText();
    SetupLevel();
    PlaySFX(m_audioButton);
}

void GameScene::ChangeObstacle() {
    const int L = m_currentLevel;
    const int c = int(m_listPolePosition.size());
    Hole* hole = m_objectHole ? m_objectHole->GetComponent<Hole>() : nullptr;
    const int h = hole ? int(hole->m_listHoles.size()) : 0;
    if (L < 1 || c == 0) return;
    int n, k;
    if (L <= c) {
        n = int(std::floor(m_listPolePosition[size_t(L - 1)].z));
        k = L - 1;
    } else {
        n = engine::Random::Range(0, h);
        // One of the entries c - 21 to c - 2: the last entry is never picked again.
        k = engine::Random::Range(c - 20, c) - 1;
    }
    PlaceLayout(k, n);
}

void GameScene::PlaceLayout(int k, int n) {
    const int c = int(m_listPolePosition.size());
    const int q = int(m_listPolePositionQuart.size());
    if (c == 0) return;
    Hole* hole = m_objectHole ? m_objectHole->GetComponent<Hole>() : nullptr;
    if (hole) hole->ShowVariant(n);
    const engine::Vec3 pole = m_listPolePosition[size_t(((k % c) + c) % c)];
    if (m_objectPole) m_objectPole->transform().SetLocalPosition({0, pole.y, 0});
    if (m_objectPoleRoot) m_objectPoleRoot->transform().SetLocalPosition({pole.x + 6.03f, 2.82f, 0});
    if (q > 0 && m_objectHole) {
        const engine::Vec3 quart = m_listPolePositionQuart[size_t(((k % q) + q) % q)];
        m_objectHole->transform().SetLocalPosition({quart.x - 2.94f, 0, 0});
    }
}

// ---------------------------------------------------------------- camera

int GameScene::CameraBand(int level, int bands) {
    // Halves go to the even neighbour (level 11 gives 0.5, band 0); in floating point, so the levels at
    // the ends of int stay in range.
    const double b = std::nearbyint((double(level) - 1.0) / 20.0);
    return int(std::clamp(b, 0.0, double(std::max(0, bands - 1))));
}

void GameScene::UpdateCamera() {
    if (m_listCameraPosition.empty()) return;
    const engine::Vec3 e = m_listCameraPosition[size_t(CameraBand(m_currentLevel, int(m_listCameraPosition.size())))];
    if (m_CameraComponent) m_CameraComponent->SetOrthographicSize(e.x);
    GameplayResolutionFix(e.x);
    if (m_objectCamera) m_objectCamera->transform().SetLocalPosition({e.z, e.y, m_cameraDepth});
}

float GameScene::ResolutionFitSize(float base, float referenceWidth, int w, int h) {
    const float c = float(std::clamp(w, 500, 650));
    const float d = float(h / 3 + 700);
    return base + (referenceWidth / (c / d)) / 200;
}

void GameScene::GameplayResolutionFix(std::optional<float> setReferenceOrthoSize) {
    if (setReferenceOrthoSize) m_referenceOrthoSize = setReferenceOrthoSize;
    if (!m_referenceOrthoSize) return;
    if (m_CameraComponent)
        m_CameraComponent->SetOrthographicSize(ResolutionFitSize(*m_referenceOrthoSize, m_referenceScreenWidth,
                                                                 engine::Screen::width(), engine::Screen::height()));
}

int GameScene::GetCameraLevel() const {
    if (m_currentLevel >= 100) return 3;
    // Rounded down, below zero too.
    return std::min(int(std::floor(double(m_currentLevel) / 20.0)), 2);
}

// ---------------------------------------------------------------- social links

void GameScene::LikeUs() {
    OpenSocialLink(&ZGameMgr::LIKEUS_URL_ANDROID);
    PlaySFX(m_audioButton);
}

void GameScene::FollowUs() {
    OpenSocialLink(&ZGameMgr::FOLLOWUS_URL_ANDROID);
    PlaySFX(m_audioButton);
}

void GameScene::RateUs() {
    OpenSocialLink(&ZGameMgr::RATEUS_URL_ANDROID);
    if (ZAnalytics* analytics = ZAnalytics::Instance()) analytics->SendRateUsButton();
}

void GameScene::MoreGames() {
    OpenSocialLink(&ZGameMgr::MOREGAMES_URL_ANDROID);
    PlaySFX(m_audioButton);
    if (ZAnalytics* analytics = ZAnalytics::Instance()) analytics->SendMoreGamesButton();
}

void GameScene::Later(float seconds, void (GameScene::*step)()) {
    // Nothing cancels these calls; should the scene go first, the call finds no one and does nothing.
    engine::Tween::DelayedCall(seconds, [self = engine::ComponentRef<GameScene>(this), step] {
        if (GameScene* scene = self.get()) (scene->*step)();
    });
}

// ---------------------------------------------------------------- game service

void GameScene::OpenLeaderboard() {
    const LeaderboardData& mode = ZGameMgr::instance->m_listLeaderboard.at(size_t(m_currentMode));
    if (ZPlatformCenterMgr* center = ZPlatformCenterMgr::Instance()) center->ShowLeaderboardUI(mode.leaderboardAndroid);
}

void GameScene::OpenAchievements() {
    if (ZPlatformCenterMgr* center = ZPlatformCenterMgr::Instance()) center->OpenAchievements();
}

// ---------------------------------------------------------------- sharing

void GameScene::SharePhoto() {
    const ShareSettings& s = ShareSettings::inUse();
    engine::RuntimePermissions& permissions = engine::Engine::Current().platform().permissions();
    // The share goes ahead whatever the player answers; asking only delays it.
    auto share = [] {
        if (ZFollowUsMgr* follow = ZFollowUsMgr::Instance()) follow->Share();
        if (ZAnalytics* analytics = ZAnalytics::Instance()) analytics->SendShareButton();
    };
    if (permissions.IsGranted(s.permission)) {
        share();
        return;
    }
    static const std::function<void()> kGranted = share, kDenied = share;
    permissions.Request(s.permission, kGranted, kDenied);
}

void GameScene::ShareScreenshotWithText(const std::string& text) {
    m_screenshotText = text;
    m_screenshotPath = CaptureScreenshotIntoDataFolder(ScreenshotName);
    if (m_screenshotPath.empty()) return;
    StartRoutine("ScreenshotWriteCheck", ScreenshotWriteCheck());
}

engine::Routine GameScene::ScreenshotWriteCheck() {
    while (true) {
        if (CaptureExists(m_screenshotPath)) {
            ShareScreenshotRoutine();
            co_return;
        }
        co_await engine::WaitForSeconds{ShareSettings::inUse().pollSeconds};
    }
}

void GameScene::ShareScreenshotRoutine() {
    try {
        AndroidShare(m_screenshotText, m_screenshotPath, "", ZGameMgr::instance ? ZGameMgr::instance->GAME_HASHTAG : "");
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("share failed: ") + e.what());
    }
    StopRoutine("ScreenshotWriteCheck");
}

void GameScene::AndroidShare(const std::string& shareText, const std::string& imagePath, const std::string&,
                             const std::string& subject) {
    using engine::JavaObject;
    engine::JavaBridge& java = engine::Engine::Current().platform().java();
    const JavaObject intentClass = java.GetClass("android.content.Intent");
    const JavaObject intent = java.NewObject("android.content.Intent");
    java.CallMethod(intent, "setAction", {java.GetStatic(intentClass, "ACTION_SEND")});
    const JavaObject uriClass = java.GetClass("android.net.Uri");
    // This builder hands over a plain file address, without the file provider or a read grant.
    const engine::JavaValue uri =
        java.CallStatic(uriClass, "parse", {"file://" + engine::PercentEncode(imagePath, "/")});
    java.CallMethod(intent, "putExtra", {java.GetStatic(intentClass, "EXTRA_STREAM"), uri});
    java.CallMethod(intent, "setType", {ShareSettings::inUse().mimeType});
    java.CallMethod(intent, "putExtra", {java.GetStatic(intentClass, "EXTRA_TEXT"), shareText});
    const JavaObject player = java.GetClass(engine::JavaBridge::kPlayerClass);
    const JavaObject activity = java.GetStatic(player, "currentActivity").object();
    const engine::JavaValue chooser = java.CallStatic(intentClass, "createChooser", {intent, subject});
    java.CallMethod(activity, "startActivity", {chooser});
}

void GameScene::PostAchievement(const std::string& id) {
    if (ZPlatformCenterMgr* center = ZPlatformCenterMgr::Instance()) center->PostUnlockAchievement(id);
}

void GameScene::PlaySFX(const engine::AudioClip* clip) {
    if (ZAudioMgr* audio = ZAudioMgr::Instance()) audio->PlaySFX(clip);
}

void GameScene::GameButtonCallback(int getIndex) {
    if (getIndex == 0 && m_openCrossPromotion) m_openCrossPromotion();
}

} // namespace game
