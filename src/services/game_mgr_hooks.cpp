// SPDX-License-Identifier: MIT
#include "services/game_mgr_hooks.h"

#include "framework/game_mgr_services.h"
#include "services/z_ads_mgr.h"
#include "services/z_notification_mgr.h"
#include "services/z_rate_us_mgr.h"

namespace game {

namespace {

// Passes the game manager's three requests on to the ad, rate-us and notification managers. Each
// method looks its manager up again at the time of the call and skips the step when Instance()
// gives null, so no manager pointer is kept between calls.
class ServicesOfGameMgr final : public GameMgrServices {
public:
    void EnableManagers() override {
        if (ZAdsMgr* ads = ZAdsMgr::Instance()) ads->SetEnabled(true);
        if (ZRateUsMgr* rate = ZRateUsMgr::Instance()) rate->SetEnabled(true);
    }
    void ScheduleReminders(const std::vector<Reminder>& reminders) override {
        if (ZNotificationMgr* notifications = ZNotificationMgr::Instance())
            for (const Reminder& reminder : reminders) notifications->AddNotification(reminder.text, reminder.minutes);
    }
    void CancelReminders() override {
        if (ZNotificationMgr* notifications = ZNotificationMgr::Instance()) notifications->ClearNotifications();
    }
};

} // namespace

void RegisterGameMgrServices() {
    // A function-local static outlives the call, so the raw pointer stored below stays valid;
    // calling again stores the same address.
    static ServicesOfGameMgr services;
    GameMgrServices::registered = &services;
}

} // namespace game
