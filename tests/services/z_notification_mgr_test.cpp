// SPDX-License-Identifier: MIT
// Reminders: the exact plugin arguments, the seven calls on going to the background, the cancel on return.
#include "services/z_notification_mgr.h"

#include "framework/z_game_mgr.h"
#include "game_fixture.h"
#include "platform/java/desktop_java_bridge.h"

namespace {

using Bridge = engine::DesktopJavaBridge;

class NotificationTest : public testing_support::GameFixture {
protected:
    Bridge& Java() { return dynamic_cast<Bridge&>(engine.platform().java()); }
    // The arguments of every call of `method` since the last look.
    std::vector<std::vector<Bridge::Arg>> CallsOf(const std::string& method) {
        std::vector<std::vector<Bridge::Arg>> out;
        // TakeCalls empties the record, so calls of other methods are dropped here too. To check
        // two methods from the same step, take the calls once and sort them out by hand.
        for (const auto& c : Java().TakeCalls())
            if (c.method == method) {
                // A call with the right method name on another class would otherwise pass
                // unnoticed.
                EXPECT_EQ(c.className, engine::JavaBridge::kNotificationPluginClass);
                out.push_back(c.args);
            }
        return out;
    }
};

TEST_F(NotificationTest, AReminderPassesThePluginItsThirteenArgumentsInOrder) {
    StartGame();
    // Start-up makes plugin calls of its own, such as the cancel checked in the next test; they
    // are cleared first.
    Java().TakeCalls();
    game::ZNotificationMgr::Instance()->AddNotification("X", 10);
    const auto calls = CallsOf("SetNotification");
    ASSERT_EQ(calls.size(), 1u);
    // The casts state the type each argument is held as, so keep them when editing the list. The
    // delay of 10 given above arrives as 100000, that is 10 x 10000, and the message "X" is passed
    // twice.
    const std::vector<Bridge::Arg> expected = {int32_t(1),
                                               int64_t(100000),
                                               std::string("Tinbounce!"),
                                               std::string("X"),
                                               std::string("X"),
                                               int32_t(1),
                                               int32_t(1),
                                               int32_t(1),
                                               std::string(),
                                               std::string("notify_icon_small"),
                                               int32_t(255 * 65536 + 68 * 256 + 68),
                                               int32_t(0),
                                               std::string(engine::JavaBridge::kPlayerClass)};
    EXPECT_EQ(calls[0], expected);
}

TEST_F(NotificationTest, StartCancelsTheDefaultIdAndTheBackgroundSchedulesSevenThatComingBackCancels) {
    StartGame();
    // The outer list has one entry, so this expects exactly one cancel since start, with id 1 as
    // its sole argument.
    EXPECT_EQ(CallsOf("CancelNotification"), (std::vector<std::vector<Bridge::Arg>>{{int32_t(1)}}));
    const int t = game::ZGameMgr::instance->NOTIFICATION_TIME;
    // The event is only queued here; the frame that follows delivers it to the game.
    engine.input().Push({engine::InputEvent::Type::APP_PAUSE});
    Frame();
    const auto set = CallsOf("SetNotification");
    ASSERT_EQ(set.size(), 7u);
    // The first delay is fixed at 120 minutes and the others are multiples of the game's setting.
    // With t = 60 the third would be 240 minutes, passed on as 2400000.
    const std::vector<int64_t> minutes = {120, t, 4 * t, 12 * t, 20 * t, 28 * t, 34 * t};
    for (size_t i = 0; i < set.size(); ++i) {
        EXPECT_EQ(set[i][0], Bridge::Arg(int32_t(1)));
        EXPECT_EQ(set[i][1], Bridge::Arg(int64_t(minutes[i] * 10000))) << i;
        // Only the first reminder carries the instant message; the six later ones share the
        // ordinary text.
        const std::string& text = i == 0 ? game::ZGameMgr::instance->INSTANT_NOTIFICATION_MESSAGE
                                         : game::ZGameMgr::instance->NOTIFICATION_MESSAGE;
        EXPECT_EQ(set[i][3], Bridge::Arg(text)) << i;
    }
    EXPECT_EQ(Java().notifications().size(), 1u) << "one id: each reminder replaces the last";
    engine.input().Push({engine::InputEvent::Type::APP_RESUME});
    Frame();
    EXPECT_EQ(CallsOf("CancelNotification").size(), 1u);
    EXPECT_TRUE(Java().notifications().empty());
}

TEST_F(NotificationTest, AnUnknownPluginClassIsRaisedToTheCaller) {
    StartGame();
    // The class name is static and would leak into later tests, so it is put back at the end.
    // EXPECT_THROW lets the test go on after a failure, so the restore still runs.
    const std::string saved = game::ZNotificationMgr::fullClassName;
    game::ZNotificationMgr::fullClassName = "com.nowhere.Plugin";
    EXPECT_THROW(game::ZNotificationMgr::Instance()->ClearNotifications(), engine::JavaException);
    game::ZNotificationMgr::fullClassName = saved;
}

} // namespace
