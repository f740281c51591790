// SPDX-License-Identifier: MIT
// The game's leaderboard and achievement screens over the local game service.
#include "services/z_service_screens.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "game_fixture.h"
#include "services/achievement_ids.h"
#include "services/z_platform_center_mgr.h"

namespace {

// Opens the leaderboard and achievement screens in a running game and reads what their texts show.
// Posts and unlocks are made through the game first, by misses or through the service manager, and
// the screens are then opened by button or by game state. The helpers cover a full miss, the back
// key and the geometry of the texts.
class ServiceScreensTest : public testing_support::GameFixture {
protected:
    game::ZServiceScreens& Screens() { return *game::ZServiceScreens::live; }
    static engine::UiRect Rect(const engine::UiText& text) {
        return text.object().GetComponent<engine::RectTransform>()->screenRect();
    }
    // The comparisons are strict, so rectangles that share just an edge don't overlap: one ending
    // at x 10 and one starting there give 10 < 10, false.
    static bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
        return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
    }
    void Miss() {
        gs().Die();
        Seconds(2.5);
    }
    // Press and release are queued together and handled in one frame, so a second call counts as a
    // new press.
    void BackKey() {
        engine.input().Push({engine::InputEvent::Type::KEY_DOWN, {}, engine::Key::BACK});
        engine.input().Push({engine::InputEvent::Type::KEY_UP, {}, engine::Key::BACK});
        Frame();
    }
};

TEST_F(ServiceScreensTest, TheBoardShowsTheModesBestAndItsPostsNewestFirst) {
    engine.prefs().SetInt("Level", 4);
    StartGame();
    Miss();
    // Changed while the game runs: the second miss must post the 6 stored now and not the 4 from
    // the start.
    engine.prefs().SetInt("Level", 6);
    Miss();
    ASSERT_TRUE(Click("btn_leaderboard"));
    ASSERT_TRUE(Screens().boardShown());
    EXPECT_EQ(Screens().m_boardTitle->text(), "CLASSIC MODE");
    EXPECT_EQ(Screens().m_boardBest->text(), "BEST  6");
    // The space after the digit is compared too, so a row starting with 60 would not pass for 6.
    // The rest of the row is left unchecked.
    EXPECT_EQ(Screens().m_boardRows[0]->text().substr(0, 2), "6 ");
    EXPECT_EQ(Screens().m_boardRows[1]->text().substr(0, 2), "4 ");
    // With two posts the third row is unused, and it is the text's parent, the row itself, that
    // gets switched off.
    EXPECT_FALSE(Screens().m_boardRows[2]->object().parent()->activeSelf());
    EXPECT_FALSE(Screens().m_boardEmpty->object().activeSelf());
    BackKey();
    EXPECT_FALSE(Screens().boardShown()) << "the back key closes the screen";
    EXPECT_FALSE(engine.quitRequested()) << "and does not quit the game";
    BackKey();
    EXPECT_TRUE(engine.quitRequested()) << "with no screen open it quits, as before";
}

TEST_F(ServiceScreensTest, TheAchievementsShowLockedAndUnlockedWithTheCloseButton) {
    StartGame();
    game::ZPlatformCenterMgr::Instance()->PostUnlockAchievement(game::AchievementIds::inUse().level100);
    Frame();
    ASSERT_TRUE(Click("btn_achievements"));
    ASSERT_TRUE(Screens().achievementsShown());
    int unlocked = 0, locked = 0;
    // Brings the rectangles up to date before the loop compares their positions.
    engine.ui().UpdateLayout();
    for (const auto& row : Screens().m_achievementRows) {
        const std::string state = row.state->text();
        if (state == "UNLOCKED") {
            ++unlocked;
            EXPECT_EQ(row.name->text(), "Pole Climber");
            // The date depends on when the test runs, so just its length is compared, 16
            // characters.
            EXPECT_EQ(row.date->text().size(), std::string("2026-12-24 18:50").size()) << row.date->text();
        }
        if (state == "LOCKED  0%") {
            ++locked;
            EXPECT_EQ(row.date->text(), "");
        }
        // The date has a line of its own: it never runs onto the state, the description or the name.
        const engine::UiRect date = Rect(*row.date);
        for (const engine::UiText* other : {row.state, row.description, row.name})
            EXPECT_FALSE(Overlap(date, Rect(*other))) << row.name->text() << ": " << other->object().name();
    }
    EXPECT_EQ(unlocked, 1);
    EXPECT_EQ(locked, 7);
    ASSERT_TRUE(Click("btn_close"));
    EXPECT_FALSE(Screens().achievementsShown());
}

TEST_F(ServiceScreensTest, AnEmptyBoardSaysSo) {
    StartGame();
    // No miss has been played and the test stores no level, so the board has no posts and the best
    // shows a dash.
    gs().OpenLeaderboard();
    EXPECT_TRUE(Screens().m_boardEmpty->object().activeSelf());
    EXPECT_EQ(Screens().m_boardBest->text(), "BEST  -");
}

} // namespace
