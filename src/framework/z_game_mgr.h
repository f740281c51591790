// SPDX-License-Identifier: MIT
// The application-level behaviour of the game scene: designers' settings (links, notification texts, the
// mode table), overlay scene switching, background and foreground handling, and the online flag.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "framework/leaderboard_data.h"

namespace engine {
class SceneObject;
}

namespace game {

class ZGameScene;

class ZGameMgr : public engine::Behaviour {
public:
    static inline ZGameMgr* instance = nullptr;
    static constexpr const char* m_PrivacyPref = "PrivacyOk";

    // ---- editor-set ----
    engine::Behaviour* m_PrivacyPolicyScene = nullptr; // the consent panel
    int NOTIFICATION_ID = 1;
    std::vector<ZGameScene*> m_listGameScenes;
    std::string RATEUS_URL_ANDROID, FOLLOWUS_URL_ANDROID, LIKEUS_URL_ANDROID, MOREGAMES_URL_ANDROID;
    std::string GAME_HASHTAG;
    std::string INSTANT_NOTIFICATION_MESSAGE, NOTIFICATION_MESSAGE;
    int NOTIFICATION_TIME = 0;
    std::vector<LeaderboardData> m_listLeaderboard; // the mode table, in mode order
    int UPDATE_NUMBER = 1;
    engine::SceneObject* m_pauseObject = nullptr;
    /// The connectivity probe: a page whose first 80 characters carry the marker.
    std::string m_probeAddress, m_probeMarker;
    /// How long the probe waits for the page.
    int m_probeTimeoutMs = 5000;

    // ---- state ----
    bool isPause = false;
    bool isOnline = false;
    bool m_startInterrupt = false;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    /// Activates every overlay scene whose object is named `name`, deactivates the others.
    void ShowScene(const std::string& name);
    /// Deactivates the overlay scenes named `name`; the others stay as they are.
    void HideScene(const std::string& name);
    void AddScene(ZGameScene* scene);
    void Resume();
    void InitializeManagers();
    void RefreshInternet();
    void CheckInternetReachability();
    void FocusRoutine();
    /// Asks the probe page whether the device is online; blocks for up to the 5-second time-out.
    void CheckInternet();
    /// The first 80 characters of the page's body (padded with code-0 characters), or empty on any
    /// failure. An address from which no request can be formed throws std::invalid_argument.
    std::string GetHtmlFromUri(const std::string& resource);

    /// The delays (minutes) of the seven reminders scheduled on going to the background.
    static std::vector<int> NotificationDelays(int notificationTime);

private:
    void ComputeOnline();
};

} // namespace game
