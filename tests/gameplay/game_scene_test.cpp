// SPDX-License-Identifier: MIT
// The game scene controller on the real playfield: start-up, the kick cycle's guards and strengths,
// the verdicts, modes, level layout and the camera fit.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/render/camera.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/ui/ui_text.h"
#include "framework/z_camera_mgr.h"
#include "framework/z_game_mgr.h"
#include "game_fixture.h"
#include "gameplay/hole.h"
#include "gameplay/k_can.h"
#include "gameplay/k_chicken.h"

namespace {

using game::GameScene;
using game::KGAME_STATE;
using testing_support::GameFixture;

// Starts the whole game before each test, so a test begins in mode 0 at level 1 unless it stores
// something else and sets the level up again. Tests drive the kick cycle through Press and Release
// or by calling the scene's handlers directly, then read its state, texts, stored values and sound
// counts.
class GameSceneTest : public GameFixture {
protected:
    void SetUp() override { StartGame(); }
    // The kicker's turn in degrees: 0 at rest, and the angle from which the strength of a kick is
    // taken.
    float KickerZ() { return gs().m_objectCharacter->transform().localEulerZ(); }
};

TEST_F(GameSceneTest, StartUpLeavesTheCycleInStartWithTheTutorialShown) {
    EXPECT_EQ(gs().m_ekState, KGAME_STATE::START);
    EXPECT_EQ(gs().m_currentLevel, 1);
    EXPECT_TRUE(gs().m_objectTutorial->activeSelf()) << "shown at start-up whatever the stored level";
    EXPECT_EQ(gs().m_textModes->text(), "TRIES 0");
    EXPECT_EQ(gs().m_textTries2->text(), "") << "no tries yet in mode 0";
    // Game time runs 1.1 times as fast as real time, which is why waits in these tests divide game
    // seconds by 1.1.
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.1f);
    EXPECT_EQ(engine.time().targetFrameRate(), 60);
}

TEST_F(GameSceneTest, APressWhileChargingKickedOrJudgedChangesNothingAndPlaysNothing) {
    Press();
    ASSERT_EQ(gs().m_ekState, KGAME_STATE::CHARGING);
    EXPECT_EQ(PlaysOf("throw"), 1);
    const float z = KickerZ();
    // Calls the handler directly, so the guard on the state is what has to stop a second wind-up.
    // The sound count and the unchanged angle would both betray one.
    gs().OnButtonDown();
    EXPECT_EQ(PlaysOf("throw"), 1);
    EXPECT_EQ(KickerZ(), z);
    Release();
    ASSERT_EQ(gs().m_ekState, KGAME_STATE::KICKED);
    gs().OnButtonDown();
    EXPECT_EQ(gs().m_ekState, KGAME_STATE::KICKED);
    // Ends the try, which brings the cycle to RESULT, the third state in which a press must be
    // ignored.
    gs().Die();
    gs().OnButtonDown();
    EXPECT_EQ(gs().m_ekState, KGAME_STATE::RESULT);
    EXPECT_EQ(PlaysOf("throw"), 1);
}

// Strength is the wound-back angle divided by 25, with a floor of 0.5. Ten degrees back gives 10 /
// 25 = 0.4, raised to 0.5, and 170 degrees gives 6.8. With no movement yet the angle counts as a
// full 360 degrees, which gives 14.4, more than the longest hold can reach.
TEST_F(GameSceneTest, TheStrengthFollowsTheWindUp) {
    struct Case {
        const char* what;
        double holdSeconds; // real time; game time runs 1.1 times as fast
        // The angle in degrees at which the kicker comes to rest. Ten degrees back reads as 350,
        // and a swing of 20 degrees forward ends at 370, which is 10.
        float strength, swingEnd;
    } cases[] = {
        // Released before the wind-up tween first moved the kicker: 360 / 25, a swing of 720 degrees.
        {"instant", 0, 14.4f, 0},
        // 10 degrees in: 0.4, raised to the floor of 0.5.
        {"ten degrees", 10.0 / 170 * 6 / 1.1, 0.5f, 10},
        // The full 170 degrees after 6 s of game time.
        {"full", 6 / 1.1 + 0.5, 6.8f, 170},
    };
    for (const Case& c : cases) {
        // The previous case left the kicker at the end of its swing; the set-up turns it back to
        // 0, from which the next wind-up is measured.
        gs().SetupLevel();
        gs().m_ekState = KGAME_STATE::IDLE;
        gs().OnButtonDown();
        if (c.holdSeconds > 0) {
            Frame(); // the wind-up tween's first tick only takes its start value
            Seconds(c.holdSeconds);
        }
        gs().OnButtonUp();
        // 0.03 of strength is 0.75 degrees. The wind-up turns about 0.52 degrees a frame (170 / 6
        // * 1.1 / 60), so being one frame off still passes.
        EXPECT_NEAR(gs().currentStrength, c.strength, 0.03f) << c.what;
        Seconds(0.5);
        EXPECT_NEAR(KickerZ(), c.swingEnd, 1.0f) << c.what << ": the swing ends as far forward as it was wound back";
    }
}

TEST_F(GameSceneTest, AFullWindUpKicksWithForce4080) {
    gs().OnButtonDown();
    Frame();
    // Six real seconds are 6.6 game seconds, longer than the wind-up lasts, so the kicker has
    // stopped at 170 degrees and the strength is 6.8. The force of 4080 is 600 times that.
    Seconds(6);
    gs().OnButtonUp();
    auto* body = gs().m_objectCan->GetComponent<engine::RigidBody2D>();
    Seconds(0.2); // the kick lands 0.1 s after the release
    // One physics step of F = 4080 N at 72 degrees on the can's mass.
    const float m = body->mass();
    // 0.951 is the sine of 72 degrees and 0.02 the physics step in seconds, so the product is the
    // upward speed one step of the force gives. Half of it is enough to pass, because gravity has
    // slowed the can since the kick.
    EXPECT_GT(body->velocity().y, 4080 * 0.951f * 0.02f / m * 0.5f);
    EXPECT_LT(body->angularVelocity(), 0) << "the spin is always clockwise";
}

TEST_F(GameSceneTest, ASetUpAbandonsATryInProgress) {
    // The first pass interrupts the wind-up; the second interrupts after the release, once the
    // kick has landed and the can has left its place.
    for (int kicked = 0; kicked < 2; ++kicked) {
        Press();
        Seconds(1);
        if (kicked) {
            Release();
            Seconds(0.4);
        }
        gs().SetupLevel();
        EXPECT_EQ(gs().m_ekState, KGAME_STATE::IDLE);
        const auto spawn = gs().m_scriptCharacter->m_objectCanSpawn->transform().position();
        EXPECT_NEAR(gs().m_objectCan->transform().position().x, spawn.x, 1e-4);
        EXPECT_NEAR(gs().m_objectCan->transform().position().y, spawn.y, 1e-4);
        EXPECT_FLOAT_EQ(KickerZ(), 0);
        // The first pass never releases the control, so the flag is cleared by hand before the
        // next press.
        gs().mouseDown = false;
    }
}

TEST_F(GameSceneTest, ScoreMessagesFollowTheTriesCounted) {
    // Both ends of each range are listed: 0 and 1 share a message, 2 to 5 have their own, and the
    // rest change at 6, 16 and 30.
    const std::pair<int, const char*> table[] = {
        {0, "KICK MASTER!"},          {1, "KICK MASTER!"},          {2, "NICE KICK IN 2 TRIES!"},
        {3, "AMAZING KICK IN 3 TRIES!"}, {4, "NO SWEAT IN 4 TRIES!"}, {5, "DONE IN 5 TRIES!"},
        {6, "NOT BAD JUST 6 TRIES!"}, {15, "NOT BAD JUST 15 TRIES!"}, {16, "COOL KICK IN 16 TRIES!"},
        {29, "COOL KICK IN 29 TRIES!"}, {30, "AT LAST IN 30 TRIES!"},  {200, "AT LAST IN 200 TRIES!"}};
    for (auto [a, text] : table) EXPECT_EQ(gs().ScoreMessage(a), text) << a;
    // Seven different texts for nine draws: 7 and 8 have none of their own and fall back to the
    // first.
    const char* misses[] = {"Miss!", "Woops!", "Oh no!", "No!", "Argh!", "Nooo!", "Ow!", "Miss!", "Miss!"};
    for (int d = 0; d < 9; ++d) EXPECT_EQ(gs().MissMessage(d), misses[d]) << d;
}

TEST_F(GameSceneTest, AScoreOnTheThirdKickInModeZero) {
    // Two misses already stored for mode 0, so the next kick is the third.
    engine.prefs().SetInt("Attempts0", 2);
    gs().SetupLevel();
    Press();
    Release();
    // The try is counted at the release, before any verdict is known.
    EXPECT_EQ(gs().m_textTries2->text(), "TRIES 3");
    gs().Score(1);
    EXPECT_EQ(gs().m_textMiss->text(), "AMAZING KICK IN 3 TRIES!");
    // A score clears the mode's count, so the next level starts again from no tries.
    EXPECT_EQ(engine.prefs().GetInt("Attempts0"), 0);
    EXPECT_EQ(engine.prefs().GetInt("Level"), 2);
    EXPECT_EQ(gs().m_currentLevel, 2);
    EXPECT_EQ(gs().m_ekState, KGAME_STATE::RESULT);
    gs().Score(1);
    EXPECT_EQ(gs().m_currentLevel, 2) << "a second verdict in the same try is ignored";
    EXPECT_EQ(PlaysOf("score"), 1);
}

TEST_F(GameSceneTest, ADieContactAfterTheScoreFreezesTheCanOnly) {
    Press();
    Release();
    gs().Score(1);
    const int level = gs().m_currentLevel;
    auto& can = *game::KCan::instance;
    // The contact is made by hand and passed straight to the can's handler, so the test does not
    // depend on where the can would really fly.
    engine::Collision2D hit;
    engine::SceneObject& spikes = *engine.scenes().Find("DieStrip");
    hit.gameObject = &spikes;
    can.OnCollisionEnter2D(hit);
    // Being kinematic is what freezes the can: forces and gravity no longer move it. The verdict
    // already given must stay, hence no miss text, no miss sound and the same level below.
    EXPECT_TRUE(gs().m_objectCan->GetComponent<engine::RigidBody2D>()->isKinematic());
    EXPECT_EQ(gs().m_currentLevel, level);
    EXPECT_EQ(gs().m_ekState, KGAME_STATE::RESULT);
    EXPECT_FALSE(gs().m_objectMiss->activeSelf());
    EXPECT_EQ(PlaysOf("miss"), 0);
}

TEST_F(GameSceneTest, AMissKeepsTheStoredLevelAndShakesTheCamera) {
    // A value other than the default, so a miss that reset or advanced the stored level would
    // show.
    engine.prefs().SetInt("Level", 9);
    gs().SetupLevel();
    Press();
    Release();
    gs().Die();
    EXPECT_EQ(engine.prefs().GetInt("Level"), 9);
    EXPECT_TRUE(gs().m_objectMiss->activeSelf());
    ASSERT_NE(game::ZCameraMgr::instance, nullptr);
    EXPECT_TRUE(game::ZCameraMgr::instance->Shaking);
    gs().Die();
    EXPECT_EQ(PlaysOf("miss"), 1) << "a second Die in the same try changes nothing";
    // One game second is 1 / 1.1 real seconds; the rest is a margin of about three frames.
    Seconds(1.0 / 1.1 + 0.05);
    EXPECT_EQ(gs().m_ekState, KGAME_STATE::IDLE) << "set up again one game second later";
}

TEST_F(GameSceneTest, TheRestTestWindows) {
    // A can with no motion at all counts as at rest at any angle, 45 included. Otherwise the angle
    // must lie just above a quarter turn, as 3 and 94.9 do; 357, 175 and exactly 5 fail. The
    // speeds may be at most about 1 and the spin must not be positive. There is no limit below
    // zero: -3, -8 and -50 still pass at 270.
    struct Case {
        float angle, vx, vy, omega;
        bool judged;
    } cases[] = {
        {3, 0.2f, 0.1f, -5, true},    {357, 0.2f, 0.1f, -5, false}, {357, 0, 0, 0, true},
        {90, 0.1f, 0, -1, true},      {180, 0, 0, 0, true},          {270, -3, -8, -50, true},
        {45, 0, 0, 0, true},          {45, 0, 0.0001f, 0, false},    {3, 1.5f, 0, 0, false},
        {3, 0, 1.5f, 0, false},       {3, 0, 0, 0.5f, false},        {5, 0, 0, -1, false},
        {175, 0, 0, -1, false},       {94.9f, 1, 1, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::KCan::IsAtRest(c.angle, c.vx, c.vy, c.omega), c.judged)
            << c.angle << " " << c.vx << " " << c.vy << " " << c.omega;
}

TEST_F(GameSceneTest, ZoneCountsDecideTheVerdict) {
    // A can at rest scores when it touches at least one scoring zone and no deadly one. A single
    // deadly contact outweighs a score, touching nothing is a miss, and a deadly count below zero
    // does not block a score.
    struct Case {
        int score, die;
        bool scores;
    } cases[] = {{1, 0, true}, {2, 0, true}, {0, 0, false}, {1, 1, false}, {0, 1, false}, {1, -1, true}};
    for (const Case& c : cases) {
        gs().SetupLevel();
        Press();
        Release();
        // The kick lands 0.1 s after the release, so waiting past it keeps its force from arriving
        // after the can has been fixed in place.
        Seconds(0.3);
        auto& can = *game::KCan::instance;
        auto* body = gs().m_objectCan->GetComponent<engine::RigidBody2D>();
        body->SetKinematic(true); // hold it still, upright, at its current place
        gs().m_objectCan->transform().SetLocalEulerZ(0);
        // With the can upright, still and no longer marked as rising, the next frame has to judge
        // it. The counts below stand in for real zone contacts.
        can.isGoingUp = false;
        can.scoreCount = c.score;
        can.dieCount = c.die;
        const int before = gs().m_currentLevel;
        Frame();
        ASSERT_EQ(gs().m_ekState, KGAME_STATE::RESULT);
        EXPECT_EQ(gs().m_currentLevel > before, c.scores) << c.score << "/" << c.die;
        // Long enough for the set-up that follows a verdict to run, so it cannot fall into the
        // next case.
        Seconds(2.2);
    }
}

TEST_F(GameSceneTest, ModesCycleWithTheirCaptionsAndLevels) {
    auto& modes = game::ZGameMgr::instance->m_listLeaderboard;
    ASSERT_EQ(modes.size(), 4u);
    // Only mode 2 gets a stored level, so the 17 can appear in just one of the four steps.
    engine.prefs().SetInt(modes[2].saveName, 17);
    const char* captions[] = {"Highscore", "Highscore", "LEVEL", "LEVEL"};
    // Listed in the order the modes come up: 1, 2, 3 and then 0. Mode 0 starts at level 1 with
    // nothing stored, while the other modes start at 0.
    const int levels[] = {0, 17, 0, 1};
    for (int i = 0; i < 4; ++i) {
        gs().ChangeMode();
        const int mode = (i + 1) % 4;
        EXPECT_EQ(gs().m_currentMode, mode);
        EXPECT_EQ(gs().m_textModes->text(), modes[size_t(mode)].name + " MODE");
        EXPECT_EQ(gs().m_textLevel->text(), captions[i]) << mode;
        EXPECT_EQ(gs().m_currentLevel, levels[i]) << mode;
        EXPECT_EQ(engine.prefs().GetInt("Mode"), mode);
        EXPECT_EQ(gs().GetLevel(), levels[i]);
    }
}

TEST_F(GameSceneTest, AModeChangeAbandonsTheTryButNeverMovesThePole) {
    const auto pole = gs().m_objectPoleRoot->transform().localPosition();
    Press();
    // The control is still held and the kicker is winding up, so the change has to end the try
    // itself. Mode 1 also has level 0 here, so the pole stays.
    gs().ChangeMode();
    EXPECT_EQ(gs().m_ekState, KGAME_STATE::IDLE);
    EXPECT_EQ(gs().m_objectPoleRoot->transform().localPosition(), pole);
    gs().ChangeMode(); // mode 2 has level 0: the layout stays
    EXPECT_EQ(gs().m_objectPoleRoot->transform().localPosition(), pole);
}

TEST_F(GameSceneTest, TheLevelLayoutReadsTheTables) {
    auto& table = gs().m_listPolePosition;
    auto& quart = gs().m_listPolePositionQuart;
    const int c = int(table.size()), q = int(quart.size());
    // Levels beyond the table reach back to entry c - 21, which a shorter table would not have.
    ASSERT_GE(c, 21);
    auto* hole = gs().m_objectHole->GetComponent<game::Hole>();
    // The first level, one in the middle and the last with an entry of its own; level n reads
    // entry n - 1.
    for (int level : {1, 12, c}) {
        gs().m_currentLevel = level;
        gs().ChangeObstacle();
        const auto e = table[size_t(level - 1)];
        EXPECT_FLOAT_EQ(gs().m_objectPoleRoot->transform().localPosition().x, e.x + 6.03f) << level;
        EXPECT_FLOAT_EQ(gs().m_objectPoleRoot->transform().localPosition().y, 2.82f);
        EXPECT_FLOAT_EQ(gs().m_objectPole->transform().localPosition().y, e.y) << level;
        // The quart table has its own length and is taken round, so a level past its end starts
        // again from its first entry.
        EXPECT_FLOAT_EQ(gs().m_objectHole->transform().localPosition().x, quart[size_t((level - 1) % q)].x - 2.94f);
        EXPECT_EQ(hole->shownVariant(), int(e.z)) << level;
    }
    // Beyond the table: one of the entries c - 21 to c - 2, never the last.
    std::set<int> used;
    // 400 draws over 20 possible entries, at seven different levels, make it very unlikely that a
    // pick outside the range goes unseen.
    for (int i = 0; i < 400; ++i) {
        gs().m_currentLevel = c + 1 + i % 7;
        gs().ChangeObstacle();
        const float y = gs().m_objectPole->transform().localPosition().y;
        const float x = gs().m_objectPoleRoot->transform().localPosition().x - 6.03f;
        // The scene does not tell which entry it drew, so it is found again from the positions,
        // with the fixed offset of 6.03 taken off x. When entries share both values the last of
        // them is reported.
        int found = -1;
        for (int k = 0; k < c; ++k)
            if (std::abs(table[size_t(k)].x - x) < 1e-4f && std::abs(table[size_t(k)].y - y) < 1e-4f) found = k;
        ASSERT_GE(found, 0);
        used.insert(found);
    }
    // Checks only that each pick stayed inside the range; it does not ask for every entry to have
    // come up.
    EXPECT_GE(*used.begin(), c - 21);
    EXPECT_LE(*used.rbegin(), c - 2);
    // Level 0 (a mode never scored in) leaves the layout alone.
    const auto before = gs().m_objectPoleRoot->transform().localPosition();
    // Entries are read at level - 1, so level 0 has none to read.
    gs().m_currentLevel = 0;
    gs().ChangeObstacle();
    EXPECT_EQ(gs().m_objectPoleRoot->transform().localPosition(), before);
}

TEST_F(GameSceneTest, TheBackKeyClosesTheShopFirstAndDoesNothingWhilePaused) {
    // Both key events go in before one frame, so each call is a complete press and the next call
    // counts as a new one.
    auto back = [&] {
        engine.input().Push({engine::InputEvent::Type::KEY_DOWN, {}, engine::Key::BACK});
        engine.input().Push({engine::InputEvent::Type::KEY_UP, {}, engine::Key::BACK});
        Frame();
    };
    engine.audio().ClearPlays(); // start-up's selection of the stored character plays the button sound
    game::ZGameMgr::instance->isPause = true;
    back();
    EXPECT_FALSE(engine.quitRequested());
    game::ZGameMgr::instance->isPause = false;
    // The open shop takes the first press, with the button sound and no quit; only the next press,
    // with the shop closed, asks to quit.
    gs().m_objectShop->SetActive(true);
    back();
    EXPECT_FALSE(gs().m_objectShop->activeSelf());
    EXPECT_FALSE(engine.quitRequested());
    EXPECT_EQ(PlaysOf("button"), 1);
    back();
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(GameSceneTest, TheSpaceBarWorksThePlayControl) {
    engine.input().Push({engine::InputEvent::Type::KEY_DOWN, {}, engine::Key::SPACE});
    Frame();
    EXPECT_EQ(gs().m_ekState, KGAME_STATE::CHARGING);
    engine.input().Push({engine::InputEvent::Type::KEY_DOWN, {}, engine::Key::SPACE}); // key repeat
    Seconds(1);
    EXPECT_EQ(gs().m_ekState, KGAME_STATE::CHARGING);
    engine.input().Push({engine::InputEvent::Type::KEY_UP, {}, engine::Key::SPACE});
    Frame();
    EXPECT_EQ(gs().m_ekState, KGAME_STATE::KICKED);
    // A second of holding is 1.1 game seconds, about 31 degrees, so the strength is near 1.25. A
    // wind-up that had stopped early would give less, down to the floor of 0.5.
    EXPECT_GT(gs().currentStrength, 1.0f);
}

TEST_F(GameSceneTest, PendingSetUpsFindNoOneOnceTheSceneIsGone) {
    Press();
    Release();
    // The score schedules a later set-up and a new layout, and the scene is destroyed while both
    // are still due.
    gs().Score(1);
    engine.scenes().Destroy(engine.scenes().Find("GameScene"));
    Frame();
    EXPECT_EQ(game::GameScene::instance, nullptr);
    Seconds(2.5); // the set-up and the new layout were due here; nothing is left to run them on
    EXPECT_EQ(game::GameScene::instance, nullptr);
}

TEST(CameraFitTest, BandsByLevel) {
    // Band 0 ends at level 11. After it the bands are 19 and 21 levels long in turn: 12 to 30, 31
    // to 51, 52 to 70, 71 to 91. Levels below zero stay in band 0, and the extremes of int check
    // that the arithmetic does not overflow.
    const std::pair<int, int> table[] = {{0, 0},  {1, 0},  {11, 0}, {12, 1}, {30, 1}, {31, 2}, {51, 2},
                                         {52, 3}, {70, 3}, {71, 4}, {91, 4}, {92, 5}, {110, 5}, {111, 6},
                                         {-7, 0}, {INT_MIN, 0}, {INT_MAX, 99}};
    for (auto [level, band] : table) EXPECT_EQ(GameScene::CameraBand(level, 100), band) << level;
    // The second argument is the number of bands there are, so the result never exceeds it less
    // one.
    EXPECT_EQ(GameScene::CameraBand(500, 3), 2) << "beyond the last band: the last entry";
}

TEST(CameraFitTest, ResolutionTermOnPhoneScreens) {
    struct Case {
        int w, h;
        float added;
    } cases[] = {{1080, 1920, 4.95f}, {720, 1280, 4.16f}, {480, 800, 4.64f}, {1080, 2340, 5.46f}};
    // The base size of 7 is taken off again, so only what the screen adds is compared. At the same
    // width of 1080 the taller screen adds more, 5.46 against 4.95.
    for (auto c : cases) EXPECT_NEAR(GameScene::ResolutionFitSize(7, 480, c.w, c.h) - 7, c.added, 0.005f) << c.w;
}

TEST_F(GameSceneTest, TheCameraFitsTheBandAndTheScreen) {
    // The x of a camera entry is the base view size; the 4.95 added is the value a 1080 by 1920
    // screen gives in the test above.
    EXPECT_NEAR(gs().m_CameraComponent->orthographicSize(), gs().m_listCameraPosition[0].x + 4.95f, 0.01f);
    EXPECT_FLOAT_EQ(gs().m_objectCamera->transform().localPosition().z, -36.83f);
    // Level 12 is the first of band 1, so the camera must move to the second entry.
    engine.prefs().SetInt("Level", 12);
    gs().SetupLevel();
    const auto e = gs().m_listCameraPosition[1];
    // The entry's z is the camera's x position, since its x already holds the view size.
    EXPECT_FLOAT_EQ(gs().m_objectCamera->transform().localPosition().x, e.z);
    EXPECT_FLOAT_EQ(gs().m_objectCamera->transform().localPosition().y, e.y);
    // This is a different scale from the bands: steps of 20 levels, so 12 gives 0 and 45 gives 2,
    // with 3 as the highest. Level 100 would otherwise give 5.
    EXPECT_EQ(gs().GetCameraLevel(), 0);
    gs().m_currentLevel = 45;
    EXPECT_EQ(gs().GetCameraLevel(), 2);
    gs().m_currentLevel = 100;
    EXPECT_EQ(gs().GetCameraLevel(), 3);
}

TEST_F(GameSceneTest, TheCameraLevelRoundsDownBelowZeroToo) {
    // Division in C++ rounds towards zero and would give 0 for -1 and -1 for -21; rounding down
    // gives -1 and -2. INT_MIN / 20 is -107374182.4, hence -107374183. Only the upper end is
    // limited.
    const std::pair<int, int> table[] = {{19, 0}, {20, 1}, {0, 0}, {-1, -1}, {-20, -1}, {-21, -2},
                                         {INT_MIN, -107374183}, {INT_MAX, 3}};
    for (auto [level, expected] : table) {
        gs().m_currentLevel = level;
        EXPECT_EQ(gs().GetCameraLevel(), expected) << level;
    }
}

TEST_F(GameSceneTest, CountersStopAtTheLimitOfInt) {
    // Adding one to INT_MAX is undefined for a signed int, so each counter has to be checked
    // before it grows. This one is the stored count of mode 0; the next line sets the running
    // total held by the scene.
    engine.prefs().SetInt("Attempts0", INT_MAX);
    gs().m_currentAttempts = INT_MAX;
    Press();
    Release();
    EXPECT_EQ(gs().m_currentAttempts, INT_MAX);
    EXPECT_EQ(engine.prefs().GetInt("attempts"), INT_MAX);
    EXPECT_EQ(engine.prefs().GetInt("Attempts0"), INT_MAX);
    EXPECT_EQ(gs().m_textTries2->text(), "TRIES 2147483647");
    gs().m_currentScore = INT_MAX;
    gs().Score(1);
    EXPECT_EQ(gs().m_currentScore, INT_MAX);
    EXPECT_EQ(gs().m_textScore->text(), "2147483647");
    EXPECT_EQ(engine.prefs().GetInt("Level"), INT_MAX);
}

// A mode never scored in (level 0) keeps the layout the scene is built with: one cup, the first level's.
class LevelZeroTest : public GameFixture {};

TEST_F(LevelZeroTest, ShowsExactlyOneCup) {
    // The mode must be stored before the game starts, because start-up reads it. That is why this
    // test calls StartGame itself and does not use the fixture above.
    engine.prefs().SetInt("Mode", 1);
    StartGame();
    ASSERT_EQ(gs().m_currentLevel, 0);
    const auto* hole = gs().m_objectHole->GetComponent<game::Hole>();
    int shown = 0;
    // Adds one for each cup that is really visible, its parents being active as well.
    for (const auto* cup : hole->m_listHoles) shown += cup->activeInHierarchy();
    EXPECT_EQ(shown, 1);
    const auto first = gs().m_listPolePosition.front();
    EXPECT_EQ(hole->shownVariant(), int(first.z));
    EXPECT_FLOAT_EQ(gs().m_objectPoleRoot->transform().localPosition().x, first.x + 6.03f);
    EXPECT_FLOAT_EQ(gs().m_objectPole->transform().localPosition().y, first.y);
}

} // namespace
