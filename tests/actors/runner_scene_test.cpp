// SPDX-License-Identifier: MIT
// The runner scene's controller: levels under their own key, rates that rise with the level, taps and
// holds, outcomes ignored outside play.
#include <gtest/gtest.h>

#include "actors/mt_character.h"
#include "actors/mt_enemy.h"
#include "actors/runner_scene.h"
#include "content/scenes.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"
#include "test_support.h"

namespace {

// Starts the real runner scene on a whole engine. The preferences are written first because the
// scene takes its level and coins from them as it starts. If the current game scene is of another
// type, the cast leaves runner null, which the first test asserts against.
class RunnerSceneTest : public ::testing::Test {
protected:
    RunnerSceneTest() {
        engine.prefs().SetInt("Hit", 5);
        engine.prefs().SetInt("RunnerLevel", 2);
        content::StartGameOrThrow(engine, content::kRunnerScene);
        Frame();
        runner = dynamic_cast<game::RunnerScene*>(game::GameScene::instance);
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
    }
    // Each press or release gets a frame of its own, so a call with true and then one with false
    // makes a tap one frame long.
    void Touch(bool down) {
        engine.input().Push({down ? engine::InputEvent::Type::POINTER_DOWN : engine::InputEvent::Type::POINTER_UP,
                             {540, 1300}});
        Frame();
    }
    engine::Engine engine{testing_support::QuietConfig()};
    game::RunnerScene* runner = nullptr;
};

TEST_F(RunnerSceneTest, StartsFromTheStoredLevelWithTheSharedCoins) {
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->m_currentLevel, 2);
    EXPECT_EQ(runner->m_currentHits, 5);
    EXPECT_EQ(runner->m_eState, game::GAME_STATE::START);
    EXPECT_EQ(runner->m_bird->m_currentState, game::MTCHAR_STATES::POOPRUN);
    // Still in START: neither the point nor the miss may count, and the miss must not move the
    // scene on to its results.
    runner->Score(1);
    runner->Die();
    EXPECT_EQ(runner->m_currentScore, 0) << "nothing counts before the first tap";
    EXPECT_EQ(runner->m_eState, game::GAME_STATE::START);
}

// The first tap takes the scene from START to IDLE, where points count. One point at a time up to
// pointsPerLevel lifts level 2 to 3 and adds the same number to the 5 stored coins.
TEST_F(RunnerSceneTest, PointsRaiseTheLevelUnderItsOwnKeyAndAMissNeverLowersIt) {
    Touch(true);
    Touch(false);
    ASSERT_EQ(runner->m_eState, game::GAME_STATE::IDLE);
    for (int i = 0; i < runner->m_settings.pointsPerLevel; ++i) runner->Score(1);
    EXPECT_EQ(runner->m_currentLevel, 3);
    EXPECT_EQ(engine.prefs().GetInt("RunnerLevel"), 3);
    EXPECT_EQ(engine.prefs().GetInt("Hit"), 5 + runner->m_settings.pointsPerLevel);
    EXPECT_EQ(engine.prefs().GetInt("Level"), 0) << "the kick game's level is untouched";
    // The first Die ends the round; the second one and the late points reach a scene already in
    // RESULTS and change nothing.
    runner->Die();
    runner->Die();
    runner->Score(2);
    EXPECT_EQ(runner->m_eState, game::GAME_STATE::RESULTS);
    EXPECT_EQ(runner->m_currentScore, runner->m_settings.pointsPerLevel) << "ignored after the miss";
    // The faster game clock leaves a margin: with a delay of 2 seconds, 120 frames would give 2.2
    // seconds of game time.
    Frame(static_cast<int>(runner->m_settings.restartDelay * 60)); // game time runs 1.1 times faster
    EXPECT_EQ(runner->m_eState, game::GAME_STATE::START);
    EXPECT_EQ(runner->m_currentLevel, 3);
    EXPECT_EQ(runner->m_currentScore, 0);
}

// Level 1 gives the plain base interval, so the shortening is counted from there. Comparing levels
// 4 and 5 strictly also requires that neither rate has reached its limit by level 5; level 1000 is
// far enough to meet every limit.
TEST_F(RunnerSceneTest, RatesRiseWithTheLevelUpToTheirLimits) {
    const game::RunnerSettings& s = runner->m_settings;
    EXPECT_FLOAT_EQ(runner->SpawnInterval(1), s.spawnIntervalBase);
    EXPECT_LT(runner->SpawnInterval(5), runner->SpawnInterval(4));
    EXPECT_FLOAT_EQ(runner->SpawnInterval(1000), s.spawnIntervalMin);
    EXPECT_GT(runner->EnemySpeed(5), runner->EnemySpeed(4));
    EXPECT_FLOAT_EQ(runner->EnemySpeed(1000), s.enemySpeedCap);
    EXPECT_FLOAT_EQ(runner->BirdMaxSpeed(1000), s.maxSpeedCap);
}

TEST_F(RunnerSceneTest, ATapDropsAHoldDivesAndRunnersArrive) {
    Touch(true);
    Touch(false); // starts the flight
    Frame(30);
    // Only the address is kept, to be compared with the one after the tap; a drop puts a different
    // object there.
    const engine::SceneObject* before = runner->m_objectBall;
    Touch(true);
    Touch(false);
    EXPECT_NE(runner->m_objectBall, before) << "a tap drops";
    Touch(true);
    // The product is cut down to whole frames, and the two extra ones make up for it. A hold time
    // of 0.25, for example, gives 15 + 2 frames after the one Touch has already run.
    Frame(static_cast<int>(runner->m_settings.holdSeconds * 60) + 2);
    EXPECT_EQ(runner->m_bird->m_currentState, game::MTCHAR_STATES::SWOOP) << "a hold dives";
    Touch(false);
    EXPECT_EQ(runner->m_bird->m_currentState, game::MTCHAR_STATES::SWOOPUP) << "letting go climbs";
    Frame(120);
    // Two seconds are enough for a first arrival; a runner found by either count satisfies this.
    EXPECT_GE(runner->AliveEnemies() + static_cast<int>(runner->m_listEnemies.size()), 1);
    for (engine::SceneObject* o : runner->m_listEnemies) EXPECT_TRUE(o->CompareTag("Enemy"));
}

} // namespace
