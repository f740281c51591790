// SPDX-License-Identifier: MIT
// What the game manager asks of the services, which stand above framework/: switching the ad and rate-us
// managers on at start, and the device's reminders, scheduled on going to the background and cancelled
// on start and on coming back. The services implement it (services/game_mgr_hooks.h) and register it when
// the game starts (content::StartGame); a bare engine has none, and the manager then does without.
#pragma once

#include <string>
#include <vector>

namespace game {

/// One reminder: its text, and when it comes, in minutes from now.
struct Reminder {
    std::string text;
    int minutes = 0;
};

class GameMgrServices {
public:
    /// The services' side, while one is registered (cleared with the engine's statics).
    static inline GameMgrServices* registered = nullptr;

    virtual ~GameMgrServices() = default;
    /// Switches the ad and rate-us managers on, creating each when the scene has none.
    virtual void EnableManagers() = 0;
    /// Schedules the reminders in order through the reminder manager (created when the scene has none).
    virtual void ScheduleReminders(const std::vector<Reminder>& reminders) = 0;
    /// Cancels the pending reminder, the same way.
    virtual void CancelReminders() = 0;
};

} // namespace game
