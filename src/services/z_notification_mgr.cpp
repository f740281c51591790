// SPDX-License-Identifier: MIT
#include "services/z_notification_mgr.h"

#include "engine/core/engine.h"
#include "framework/z_game_mgr.h"

namespace game {

namespace {
// Schedules and cancels local notifications by calling static methods of a Java plugin class.
// AddNotification fills in the manager's style and passes on to the full scheduling call; each
// operation looks the plugin class up again, so no Java reference is held between calls.
engine::JavaBridge& Java() { return engine::Engine::Current().platform().java(); }
} // namespace

void ZNotificationMgr::AddNotification(const std::string& text, int addMinutes) {
    // Simple notifications share id 1, turn sound, vibration and lights on, and use the inexact
    // mode.
    ScheduleNotificationForAndroidMessage(1, static_cast<int64_t>(addMinutes), style.title, text, style.color, true,
                                          true, true, style.bigIcon, NotificationExecuteMode::Inexact);
}

void ZNotificationMgr::ScheduleNotificationForAndroidMessage(int32_t id, int64_t delay, const std::string& title,
                                                             const std::string& message, Color32 bgColor, bool sound,
                                                             bool vibrate, bool lights, const std::string& bigIcon,
                                                             NotificationExecuteMode executeMode) {
    engine::JavaBridge& java = Java();
    const engine::JavaObject plugin = java.GetClass(fullClassName);
    // The plugin takes its flags as ints and the colour packed as 0xRRGGBB (alpha dropped).
    const int32_t color = bgColor.r * 65536 + bgColor.g * 256 + bgColor.b;
    // Arguments are matched by position and type, so their order and integer widths must fit the
    // plugin's Java signature; the delay goes over as 64 bits. A colour of 255, 128, 0 is sent as
    // 16744448.
    java.CallStatic(plugin, "SetNotification",
                    {id, delay * 10000, title, message, message, int32_t(sound ? 1 : 0), int32_t(vibrate ? 1 : 0),
                     int32_t(lights ? 1 : 0), bigIcon, style.smallIcon, color, static_cast<int32_t>(executeMode),
                     mainActivityClassName});
}

void ZNotificationMgr::ClearNotifications() {
    engine::JavaBridge& java = Java();
    const engine::JavaObject plugin = java.GetClass(fullClassName);
    // Without a game manager the id falls back to 1, the one AddNotification uses.
    const int32_t id = ZGameMgr::instance ? ZGameMgr::instance->NOTIFICATION_ID : 1;
    java.CallStatic(plugin, "CancelNotification", {id});
}

} // namespace game
