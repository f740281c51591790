// SPDX-License-Identifier: MIT
// The game's seam to the platform's game service: sign-in, leaderboards, achievements and their screens.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameServiceScreens;

/// One achievement as the service describes it.
struct AchievementDescription {
    std::string id, title, description;
};

/// Commands are fire-and-forget; every answer comes later, on the main thread, from Poll (never from
/// inside the call that asked). A request made before sign-in finished is still sent.
class GameServicesClient {
public:
    virtual ~GameServicesClient() = default;

    /// Builds the default client configuration and initialises the client with it.
    virtual void Initialize() = 0;
    virtual void SetDebugLog(bool on) = 0;
    /// Makes this client the platform's active game service.
    virtual void Activate() = 0;
    /// Signs the local player in; `done` gets the outcome once.
    virtual void Authenticate(std::function<void(bool success)> done) = 0;
    virtual void LoadAchievementDescriptions(std::function<void(std::vector<AchievementDescription>)> done) = 0;
    /// Reports `score` to the leaderboard `boardId`; `done` gets true when the service took it.
    virtual void ReportScore(int64_t score, const std::string& boardId, std::function<void(bool)> done) = 0;
    /// Reports progress (percent, 100 unlocks) of the achievement `id`.
    virtual void ReportProgress(const std::string& id, double percent, std::function<void(bool)> done) = 0;
    /// Shows the service's screen of that one leaderboard over the game.
    virtual void ShowLeaderboard(const std::string& boardId) = 0;
    virtual void ShowAchievements() = 0;

    /// Where a client without screens of its own shows its boards (the game's overlays); a client with
    /// its own screens ignores it. Not owned; null detaches.
    virtual void SetScreens(GameServiceScreens* screens) = 0;
    /// Delivers the answers that are due; the platform calls it once per frame.
    virtual void Poll() = 0;
    /// Blocks until what the client writes on its own disk is there (before the app may be ended);
    /// false when some of it could not be written.
    virtual bool Flush() { return true; }
};

} // namespace engine
