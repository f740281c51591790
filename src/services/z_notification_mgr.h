// SPDX-License-Identifier: MIT
// Reminder notifications through the local-notification plugin on the Java side.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "framework/z_singleton.h"
#include "platform/java/java_bridge.h"

namespace game {

/// A notification's colour, four 8-bit channels.
struct NotificationColor {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

/// What every reminder carries besides its text and delay (content: notifications in services.json).
struct NotificationStyle {
    std::string title = "Tinbounce!";
    std::string smallIcon = "notify_icon_small";
    std::string bigIcon;
    NotificationColor color{255, 68, 68, 255};
};

/// Schedules and cancels the device's reminder notifications by calling the plugin's static
/// "SetNotification" and "CancelNotification" through the Java bridge. A failure inside the bridge or
/// the plugin (a class name that does not resolve) is raised to the caller.
class ZNotificationMgr : public ZSingleton<ZNotificationMgr> {
public:
    static constexpr const char* kTypeName = "ZNotificationMgr";

    enum class NotificationExecuteMode : int32_t { Inexact = 0, Exact = 1, ExactAndAllowWhileIdle = 2 };
    using Color32 = NotificationColor;
    using Style = NotificationStyle;

    /// The plugin's notification manager class and the activity a notification leads back to.
    static inline std::string fullClassName = engine::JavaBridge::kNotificationPluginClass;
    static inline std::string mainActivityClassName = engine::JavaBridge::kPlayerClass;
    static inline Style style;

    /// One reminder `addMinutes` from now with the style's title and colour, id 1, sound, vibration and
    /// lights, no large icon, inexact timing.
    void AddNotification(const std::string& text, int addMinutes);
    /// Cancels the pending reminder of ZGameMgr's NOTIFICATION_ID (1 without a game manager).
    void ClearNotifications();
    static void ScheduleNotificationForAndroidMessage(int32_t id, int64_t delay, const std::string& title,
                                                      const std::string& message, Color32 bgColor, bool sound,
                                                      bool vibrate, bool lights, const std::string& bigIcon,
                                                      NotificationExecuteMode executeMode);
    /// Another platform's entry point; has no effect here.
    void ScheduleNotificationForiOSWithMessage(const std::string&, std::chrono::system_clock::time_point) {}
    /// Has no effect.
    void StartNotification() {}
};

} // namespace game
