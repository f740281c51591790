// SPDX-License-Identifier: MIT
// The game scene's start-up (preference defaults, restored coins, mode and character), its frame
// loop (the back key), the set-up of a try, and the delayed-call and sound steps every concern uses.
#include "gameplay/game_scene.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/static_reset.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_text.h"
#include "framework/z_analytics.h"
#include "framework/z_audio_mgr.h"
#include "framework/z_game_mgr.h"
#include "framework/z_object_mgr.h"
#include "gameplay/economy_prefs.h"
#include "gameplay/game_scene_internal.h"
#include "gameplay/k_can.h"
#include "gameplay/k_chicken.h"
#include "services/z_ads_mgr.h"
#include "services/z_notification_mgr.h"
#include "services/z_platform_center_mgr.h"
#include "services/z_service_screens.h"

namespace game {

using engine::Prefs;
using namespace game_scene_internal;

static engine::StaticReset s_reset([] {
    GameScene::instance = nullptr;
    PanelClick::live = nullptr;
});

namespace {
void WriteDefault(const std::string& key, int value) {
    if (!Prefs::HasKey(key)) Prefs::SetInt(key, value);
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
    Prefs::SaveSoon();
    if (ZAudioMgr* audio = ZAudioMgr::Instance()) audio->SetEnabled(true);
    if (ZAdsMgr* ads = ZAdsMgr::Instance()) ads->SetEnabled(true);
    if (ZPlatformCenterMgr* center = ZPlatformCenterMgr::Instance()) center->SetEnabled(true);
    if (ZNotificationMgr* notifications = ZNotificationMgr::Instance()) notifications->SetEnabled(true);
    engine::Time::SetTimeScale(1.1f);
}

void GameScene::Start() {
    m_CameraComponent = engine::Camera::main();
    WriteDefault("Level", 1);
    // Gives "Attempts0", "Attempts1" and so on, the keys that ModeKey builds from the current
    // mode.
    for (size_t i = 0; i < m_listModes.size(); ++i) WriteDefault("Attempts" + std::to_string(i), 0);
    if (ZPlatformCenterMgr* center = ZPlatformCenterMgr::Instance()) center->Login();
    if (ZObjectMgr* pool = ZObjectMgr::Instance())
        for (const engine::Prefab* platform : m_listPlatformPrefabObjects)
            if (platform) pool->AddNewObject(platform->name, 2, std::string());
    // Must run before the reads below, which use the stored values as a balance, a price index and
    // a character index.
    EconomyPrefs::Mend({kCharacters, kBalls, int(m_listPrices.size()), m_maxCoins});
    m_currentPurchaseCount = Prefs::GetInt("currentPurchaseCount");
    m_currentHits = Prefs::GetInt("Hit");
    RefreshCoinText();
    m_currentBird = Prefs::GetInt("currentBird");
    // A fixed mode of 0 or more overrides the stored one; a negative value means that the stored
    // one is used.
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
    // Needs the mode range check above, since the set-up looks the mode up in the table. It also
    // loads the level that ChangeObstacle reads at the end.
    SetupLevel();
    UseBird(m_currentBird);
    // Both states are set last because UseBird leaves m_eState at IDLE and SetupLevel leaves
    // m_ekState at IDLE.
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
    // A playing video owns the screen: the key closes it, as skipped, like any panel.
    if (engine::Engine::Current().platform().video().Dismiss()) {
        PlaySFX(m_audioButton);
        return;
    }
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
    Prefs::SaveSoon();
    if (IsCountedMode(m_currentMode)) {
        const int a = Prefs::GetInt(ModeKey("Attempts"));
        SetText(m_textTries2, a != 0 ? "TRIES " + std::to_string(a) : std::string());
    } else {
        SetText(m_textTries2, "");
    }
    if (m_onSetupLevel) m_onSetupLevel();
}

// In ENDLESS the running score stands in for the level. Right after ResetScore the two are equal.
int GameScene::GetLevel() const {
    return m_currentMode == int(GAME_MODES::ENDLESS) ? m_currentScore : m_currentLevel;
}

// ---------------------------------------------------------------- steps every concern uses

void GameScene::Later(float seconds, void (GameScene::*step)()) {
    // Nothing cancels these calls; should the scene go first, the call finds no one and does nothing.
    engine::Tween::DelayedCall(seconds, [self = engine::ComponentRef<GameScene>(this), step, of = tries_] {
        if (GameScene* scene = self.get(); scene && scene->tries_ == of) (scene->*step)();
    });
}

void GameScene::PlaySFX(const engine::AudioClip* clip) {
    if (ZAudioMgr* audio = ZAudioMgr::Instance()) audio->PlaySFX(clip);
}

} // namespace game
