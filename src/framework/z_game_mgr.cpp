// SPDX-License-Identifier: MIT
#include "framework/z_game_mgr.h"

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/static_reset.h"
#include "framework/z_game_scene.h"

namespace game {

static engine::StaticReset s_reset([] { ZGameMgr::instance = nullptr; });

void ZGameMgr::Awake() {
    instance = this;
    engine::Application::SetTargetFrameRate(60);
    isPause = false;
    m_startInterrupt = false;
}

void ZGameMgr::Start() {
    InitializeManagers();
    ShowScene("GameScene");
    if (m_pauseObject) m_pauseObject->SetActive(false);
    ComputeOnline();
}

void ZGameMgr::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ZGameMgr::ShowScene(const std::string& name) {
    for (ZGameScene* scene : m_listGameScenes)
        if (scene) scene->object().SetActive(scene->object().name() == name);
}

void ZGameMgr::HideScene(const std::string& name) {
    for (ZGameScene* scene : m_listGameScenes)
        if (scene && scene->object().name() == name) scene->object().SetActive(false);
}

void ZGameMgr::AddScene(ZGameScene* scene) { m_listGameScenes.push_back(scene); }

void ZGameMgr::Resume() {
    if (m_pauseObject) m_pauseObject->SetActive(false);
    engine::Time::SetTimeScale(1);
    isPause = false;
}

void ZGameMgr::InitializeManagers() {}

std::vector<int> ZGameMgr::NotificationDelays(int t) {
    // 32-bit products, as the reminders were always scheduled.
    auto times = [t](int k) { return int(uint32_t(k) * uint32_t(t)); };
    return {120, t, times(4), times(12), times(20), times(28), times(34)};
}

void ZGameMgr::OnApplicationPause(bool paused) {
    if (paused) return;
    if (!m_startInterrupt) {
        engine::Tween::DelayedCall(0.01f, [] {
            if (ZGameMgr::instance) ZGameMgr::instance->FocusRoutine();
        });
    } else {
        m_startInterrupt = false;
    }
}

void ZGameMgr::FocusRoutine() {
    if (instance) instance->ComputeOnline();
}

void ZGameMgr::RefreshInternet() { ComputeOnline(); }
void ZGameMgr::CheckInternetReachability() { ComputeOnline(); }

void ZGameMgr::ComputeOnline() {}

void ZGameMgr::CheckInternet() {}

std::string ZGameMgr::GetHtmlFromUri(const std::string&) { return {}; }

} // namespace game
