// SPDX-License-Identifier: MIT
#include "framework/z_game_mgr.h"

#include <cstdint>

#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/core/static_reset.h"
#include "framework/game_mgr_services.h"
#include "framework/z_game_scene.h"
#include "platform/http/http_client.h"
#include "platform/network/network_reachability.h"

namespace game {

static engine::StaticReset s_reset([] {
    ZGameMgr::instance = nullptr;
    GameMgrServices::registered = nullptr;
});

void ZGameMgr::Awake() {
    instance = this;
    engine::Application::SetTargetFrameRate(60);
    isPause = false;
    // The consent panel shows until the player has accepted once.
    if (m_PrivacyPolicyScene) m_PrivacyPolicyScene->object().SetActive(!engine::Prefs::HasKey(m_PrivacyPref));
    m_startInterrupt = false;
}

void ZGameMgr::Start() {
    InitializeManagers();
    ShowScene("GameScene");
    if (m_pauseObject) m_pauseObject->SetActive(false);
    ComputeOnline();
    if (GameMgrServices* services = GameMgrServices::registered) services->CancelReminders();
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

void ZGameMgr::InitializeManagers() {
    if (GameMgrServices* services = GameMgrServices::registered) services->EnableManagers();
}

std::vector<int> ZGameMgr::NotificationDelays(int t) {
    // 32-bit products, as the reminders were always scheduled.
    auto times = [t](int k) { return int(uint32_t(k) * uint32_t(t)); };
    return {120, t, times(4), times(12), times(20), times(28), times(34)};
}

void ZGameMgr::OnApplicationPause(bool paused) {
    GameMgrServices* services = GameMgrServices::registered;
    if (paused) {
        // The reminders: one soon, then ever sparser ones.
        std::vector<Reminder> reminders;
        for (const int delay : NotificationDelays(NOTIFICATION_TIME))
            reminders.push_back({reminders.empty() ? INSTANT_NOTIFICATION_MESSAGE : NOTIFICATION_MESSAGE, delay});
        if (services) services->ScheduleReminders(reminders);
        return;
    }
    if (services) services->CancelReminders();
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

void ZGameMgr::ComputeOnline() {
    // Reachability only: no request is made.
    const engine::Reachability r = engine::Engine::Current().platform().reachability().Current();
    isOnline = r == engine::Reachability::VIA_CARRIER || r == engine::Reachability::VIA_LOCAL_AREA;
}

namespace {

/// The first `limit` characters of UTF-8 `bytes`, as UTF-8; each malformed byte reads as U+FFFD, and a
/// sequence cut off at the end (the rest of it was never read) is left out. `count` is set to the
/// number of characters taken.
std::string FirstCharacters(const std::string& bytes, size_t limit, size_t& count) {
    std::string out;
    count = 0;
    size_t i = 0;
    while (i < bytes.size() && count < limit) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
        bool good = length > 0;
        if (good && i + length > bytes.size()) break; // cut off by the end of the read
        uint32_t cp = length == 1 ? lead : lead & (0x7Fu >> length);
        for (size_t k = 1; good && k < length; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            good = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3Fu);
        }
        static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        good = good && cp >= kSmallest[length] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        if (good) {
            out.append(bytes, i, length);
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            i += 1;
        }
        ++count;
    }
    return out;
}

} // namespace

void ZGameMgr::CheckInternet() {
    const std::string html = GetHtmlFromUri(m_probeAddress);
    isOnline = !html.empty() && html.find(m_probeMarker) != std::string::npos;
}

std::string ZGameMgr::GetHtmlFromUri(const std::string& resource) {
    constexpr size_t kRead = 80;
    std::string result;
    // Only the start of the page is fetched: as many bytes as 80 characters of UTF-8 can take. Throws
    // std::invalid_argument for an address no request can be formed from; every other failure comes back
    // in the response and gives the empty text.
    const engine::HttpResponse response =
        engine::Engine::Current().platform().http().GetFirstRead(resource, m_probeTimeoutMs, kRead * 4);
    if (response.error.empty() && response.status >= 200 && response.status <= 298) {
        // One read into an 80-character buffer, all of which is kept: unfilled places hold code 0.
        size_t characters = 0;
        result = FirstCharacters(response.body, kRead, characters);
        result.append(kRead - characters, '\0');
    }
    return result;
}

} // namespace game
