// SPDX-License-Identifier: MIT
// The water bottle and its two checkers: flip phases, the landing test at its limits, touchdown,
// gravity, misses, moving platforms and a real drop onto a platform.
#include <gtest/gtest.h>

#include <cmath>

#include "actors/water_bottle.h"
#include "actors/water_bottle_checker.h"
#include "actors/water_bottle_score_checker.h"
#include "engine/core/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigid_body_2d.h"
#include "framework/z_game_mgr.h"
#include "gameplay/game_scene.h"
#include "gameplay/platform_object.h"
#include "test_support.h"

namespace {

using engine::Collision2D;
using engine::SceneObject;
using game::GAME_STATE;
using game::KGAME_STATE;
using game::WaterBottle;

// Fixture that builds a fresh engine, game scene and bottle for each test. Most tests call the
// collision handlers directly with a hand-made contact, so the outcome depends on the phase, level
// and platform number they set; the others run real frames of 1/60 s. Phases are read from
// `isFlipped`, verdicts from the scene's `m_ekState`.
class WaterBottleTest : public ::testing::Test {
protected:
    WaterBottleTest() {
        auto& mgr = engine::Objects::Create("Managers").AddComponent<game::ZGameMgr>();
        for (int m = 0; m < 8; ++m) mgr.m_listLeaderboard.push_back({"M", "Level" + std::to_string(m), "", ""});
        gs = &engine::Objects::Create("GameScene").AddComponent<game::GameScene>();
        bottleObject = &engine::Objects::Create("Bottle");
        body = &bottleObject->AddComponent<engine::RigidBody2D>();
        // Kinematic, so the bottle does not fall during the start-up frame; `Flip` is what
        // releases it.
        body->SetKinematic(true);
        box = &bottleObject->AddComponent<engine::BoxCollider2D>();
        box->SetSize({0.5f, 1.2f});
        bottle = &bottleObject->AddComponent<WaterBottle>();
        // The base spans y -0.6 to -0.5, flush with the bottom of the 1.2 high box, and the cap
        // spans 0.6 to 0.7, just above its top. Each child carries its own checker.
        SceneObject& base = engine::Objects::Create("Base", bottleObject);
        base.transform().SetLocalPosition({0, -0.55f, 0});
        base.AddComponent<engine::BoxCollider2D>().SetSize({0.45f, 0.1f});
        checker = &base.AddComponent<game::WaterBottleChecker>();
        SceneObject& cap = engine::Objects::Create("Cap", bottleObject);
        cap.transform().SetLocalPosition({0, 0.65f, 0});
        cap.AddComponent<engine::BoxCollider2D>().SetSize({0.2f, 0.1f});
        capChecker = &cap.AddComponent<game::WaterBottleScoreChecker>();
        Frame(); // start-up
        // Set after the start-up frame, so nothing done there can overwrite it. With the level at
        // 3, platform 4 is the one ahead, 3 the current one and 2 one already passed.
        gs->m_ekState = KGAME_STATE::KICKED;
        gs->m_currentLevel = gs->m_currentScore = 3;
        // Discards what the set-up logged, so that `LogTexts` returns only lines a test caused.
        engine.log().TakeSinceMark();
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
    }
    /// A platform of this number, standing at x with its top at y.
    SceneObject& Platform(int number, float x, float y = 0, game::MOVESTATES move = game::MOVESTATES::STATIC) {
        SceneObject& o = engine::Objects::Create("Platform" + std::to_string(number));
        // The box is 0.5 high and centred on the object, so the centre lies 0.25 below the wanted
        // top.
        o.transform().SetPosition({x, y - 0.25f, 0});
        o.AddComponent<engine::BoxCollider2D>().SetSize({2, 0.5f});
        auto& p = o.AddComponent<game::PlatformObject>();
        p.currentNumber = number;
        p.isMoving = move;
        return o;
    }
    // Fills in only the other object and its collider; the remaining fields keep their defaults.
    // No physics step is involved.
    static Collision2D Touch(SceneObject& other) {
        Collision2D c;
        c.gameObject = &other;
        c.collider = other.GetComponent<engine::Collider2D>();
        return c;
    }
    // Each call consumes the log: the next one returns only lines written since, which lets a test
    // check its steps one by one.
    std::vector<std::string> LogTexts() {
        std::vector<std::string> out;
        // The bottle's own lines; the game service's refusal of this bare scene's empty board id is not its.
        for (const auto& e : engine.log().TakeSinceMark())
            if (e.text.rfind("game service: ", 0) != 0) out.emplace_back(e.text);
        return out;
    }
    // True after a miss and after a score alike; a test that needs to know which must also look at
    // the level.
    bool Judged() const { return gs->m_ekState == KGAME_STATE::RESULT; }

    // Declared with its initializer, so the engine exists before the constructor body creates
    // objects in it. The pointers below do not own what they point to.
    engine::Engine engine{testing_support::QuietConfig()};
    game::GameScene* gs = nullptr;
    SceneObject* bottleObject = nullptr;
    engine::RigidBody2D* body = nullptr;
    engine::BoxCollider2D* box = nullptr;
    WaterBottle* bottle = nullptr;
    game::WaterBottleChecker* checker = nullptr;
    game::WaterBottleScoreChecker* capChecker = nullptr;
};

// Mode 0 needs a spin under 60 either way and a tilt under 20 degrees; mode 7 tightens this to 5
// and 10. The angle runs from 0 to 360, so 340.1 is a tilt of 19.9 the other way and lands, while
// 340 is exactly 20 and does not. A spin of 30 fails in mode 7 though mode 0 would take it.
TEST(WaterBottleLandingTest, SpinAndAngleLimitsAreStrict) {
    struct Case {
        int mode;
        float omega, z;
        bool lands;
    } cases[] = {
        {0, 0, 0, true},       {0, 59.9f, 19.9f, true}, {0, -59.9f, 340.1f, true}, {0, 60, 0, false},
        {0, -60, 0, false},    {0, 0, 20, false},       {0, 0, 340, false},        {0, 0, 180, false},
        {3, 59, 5, true},      {7, 4.9f, 9.9f, true},   {7, -4.9f, 350.1f, true},  {7, 5, 0, false},
        {7, -5, 0, false},     {7, 0, 10, false},       {7, 0, 350, false},        {7, 30, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WaterBottle::CanLand(c.mode, c.omega, c.z), c.lands)
            << "mode " << c.mode << " omega " << c.omega << " z " << c.z;
}

TEST_F(WaterBottleTest, FlipReleasesTheBottleAndBringsTheBoxBackAfterAFifthOfASecond) {
    bottle->Flip();
    EXPECT_EQ(bottle->isFlipped, 1);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_FALSE(box->enabled());
    // 0.18 / 1.1 * 60 is 9.8, cut to 9 frames or 0.15 s, when the box is still off. The three
    // frames after it make 12, or 0.2 s, by when it must be back.
    Frame(int(0.18 / 1.1 * 60));
    EXPECT_FALSE(box->enabled());
    Frame(3);
    EXPECT_TRUE(box->enabled());
    EXPECT_EQ(body->velocity().x, 0) << "no force: it only falls";
    EXPECT_LT(body->velocity().y, 0);
}

TEST_F(WaterBottleTest, GravityEightIsTheOnlyValueWithTheHeavyAngularDrag) {
    struct Case {
        float gravity, drag;
    } cases[] = {{8, 1.0f}, {7.99f, 0.4f}, {1, 0.4f}, {0, 0.4f}};
    // 7.99 lies just under 8 and still gets the light drag, so a nearby value is not enough.
    for (const Case& c : cases) {
        bottle->SetGravity(c.gravity);
        EXPECT_FLOAT_EQ(body->gravityScale(), c.gravity);
        EXPECT_FLOAT_EQ(body->angularDrag(), c.drag) << c.gravity;
    }
}

TEST_F(WaterBottleTest, APlatformNumberedWithTheLevelIsAMissNotALanding) {
    SceneObject& current = Platform(3, 0);
    bottle->Flip();
    bottle->OnCollisionEnter2D(Touch(current));
    EXPECT_TRUE(Judged());
    EXPECT_EQ(bottle->isFlipped, 1) << "the miss leaves the phase";
    EXPECT_EQ(LogTexts(), (std::vector<std::string>{"Water Bottle", "Flip 0"}));
}

TEST_F(WaterBottleTest, TouchdownHalvesSpinAndSpeedBelowLevelOneThousandOnly) {
    struct Case {
        int level;
        float factor;
    } cases[] = {{999, 0.5f}, {1000, 1.0f}};
    for (const Case& c : cases) {
        gs->m_currentLevel = c.level;
        // Numbered from the level under test, so the platform is ahead in both cases and the touch
        // is no miss.
        SceneObject& ahead = Platform(c.level + 1, 4);
        bottle->Flip();
        // Set after `Flip` and with no frame before the touch, so gravity cannot blur the numbers:
        // at level 999 the speed (4, -6) becomes (2, -3) and the spin -300 becomes -150.
        body->SetVelocity({4, -6});
        body->SetAngularVelocity(-300);
        bottle->OnCollisionEnter2D(Touch(ahead));
        EXPECT_EQ(bottle->isFlipped, 2) << c.level;
        EXPECT_FLOAT_EQ(body->velocity().x, 4 * c.factor) << c.level;
        EXPECT_FLOAT_EQ(body->velocity().y, -6 * c.factor) << c.level;
        EXPECT_FLOAT_EQ(body->angularVelocity(), -300 * c.factor) << c.level;
        EXPECT_FALSE(Judged());
    }
}

TEST_F(WaterBottleTest, ADieContactSetsPhaseThreeInAnyPhaseEvenAtRest) {
    SceneObject& water = engine::Objects::Create("Water");
    water.SetTag("Die");
    water.AddComponent<engine::BoxCollider2D>();
    ASSERT_EQ(bottle->isFlipped, 0);
    bottle->OnCollisionEnter2D(Touch(water));
    EXPECT_EQ(bottle->isFlipped, 3);
    EXPECT_TRUE(Judged());
    // `Reset` takes the phase back to 0, so the 3 seen after the second contact must come from
    // that contact.
    bottle->Reset();
    EXPECT_EQ(bottle->isFlipped, 0);
    bottle->OnCollisionEnter2D(Touch(water));
    EXPECT_EQ(bottle->isFlipped, 3) << "again, though the game scene ignores the second miss";
}

TEST_F(WaterBottleTest, TheBottleIgnoresPlatformsOutsidePhaseOneButTheCheckerStillJudges) {
    SceneObject& ahead = Platform(4, 4);
    SceneObject& behind = Platform(2, -4);
    // Phase 1 is left out because there a passed platform is a miss.
    for (int phase : {0, 2, 3}) {
        bottle->isFlipped = phase;
        bottle->OnCollisionEnter2D(Touch(behind));
        EXPECT_EQ(bottle->isFlipped, phase);
        EXPECT_FALSE(Judged()) << phase;
    }
    EXPECT_TRUE(LogTexts().empty());

    bottle->isFlipped = 0;
    // Still in phase 0, where the bottle itself ignores platforms: the checker moves the phase to
    // 2 without a flip, then judges the passed platform a miss from there.
    checker->OnCollisionEnter2D(Touch(ahead));
    EXPECT_EQ(bottle->isFlipped, 2);
    EXPECT_EQ(LogTexts(), std::vector<std::string>{"Flip 2 Checker"});
    EXPECT_FALSE(Judged());
    checker->OnCollisionEnter2D(Touch(behind));
    EXPECT_TRUE(Judged());
    EXPECT_EQ(LogTexts(), std::vector<std::string>{"Flip 0 CHecker"});
}

TEST_F(WaterBottleTest, TheCapMissesOnAnyContactAndTheCheckerIgnoresAllButPlatforms) {
    SceneObject& rock = engine::Objects::Create("Rock");
    rock.AddComponent<engine::BoxCollider2D>();
    // The checker goes first: once the cap has caused a miss, `Judged` stays true and could no
    // longer show that the checker did nothing.
    checker->OnCollisionEnter2D(Touch(rock));
    EXPECT_FALSE(Judged());
    capChecker->OnCollisionEnter2D(Touch(rock));
    EXPECT_TRUE(Judged());
}

TEST_F(WaterBottleTest, AMovingPlatformStopsAtTheFirstTouchThatCounts) {
    SceneObject& passed = Platform(2, -4, 0, game::MOVESTATES::MOVELEFTRIGHT);
    SceneObject& ahead = Platform(4, 4, 0, game::MOVESTATES::MOVEUPDOWN);
    // Endless tweens, so one that has ended was stopped by the touch and did not simply run out.
    for (SceneObject* p : {&passed, &ahead}) engine::Tween::MoveLocalAxis(*p, 0, -8, 3).SetLoopPingPong(-1);
    bottle->Flip();
    bottle->OnCollisionEnter2D(Touch(ahead));
    EXPECT_FALSE(engine::Tween::IsTweening(ahead));
    EXPECT_TRUE(engine::Tween::IsTweening(passed));
    // The touch on the platform ahead moved the phase on, and the bottle reacts to platforms only
    // in phase 1.
    bottle->isFlipped = 1;
    gs->m_ekState = KGAME_STATE::RESULT; // a miss by a passed platform does not stop it either
    bottle->OnCollisionEnter2D(Touch(passed));
    EXPECT_TRUE(engine::Tween::IsTweening(passed));
}

TEST_F(WaterBottleTest, APhaseTwoBottleNeverLandsWhileTheGameSceneShowsItsResults) {
    bottle->Flip();
    Frame();
    body->SetKinematic(true); // hold it still and upright in the air
    // Set by hand, as nothing was touched. The bottle is upright and still, so only the scene's
    // `m_eState` holds the landing back: 30 frames pass without one, then a single frame in `IDLE`
    // is enough.
    bottle->isFlipped = 2;
    gs->m_eState = GAME_STATE::RESULTS;
    Frame(30);
    EXPECT_EQ(bottle->isFlipped, 2);
    EXPECT_FALSE(Judged());
    gs->m_eState = GAME_STATE::IDLE;
    Frame();
    EXPECT_EQ(bottle->isFlipped, 0);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(gs->m_currentLevel, 4) << "scored";
    EXPECT_EQ(body->centerOfMass(), engine::Vec2(0, -0.5f));
    const auto lines = LogTexts();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Reset"), lines.end());
}

TEST_F(WaterBottleTest, CoinsArePickedUpInEveryPhaseOneEachWithSound) {
    engine.audio().SetRecording(true);
    gs->m_audioCoin = engine.resources().LoadClip("coin");
    ASSERT_NE(gs->m_audioCoin, nullptr);
    SceneObject& leaf = engine::Objects::Create("Leaf");
    leaf.AddComponent<engine::BoxCollider2D>().SetTrigger(true);
    bottle->OnTriggerEnter2D(*leaf.GetComponent<engine::Collider2D>());
    EXPECT_TRUE(leaf.activeSelf()) << "only coins are picked up";
    // The baseline for the loop. `++coins` raises the expected count once per coin, and the saved
    // "Hit" value is then compared with the same number.
    int coins = gs->m_currentHits;
    for (int phase : {0, 1, 2, 3}) {
        // A new coin for each phase, since a pick-up deactivates the coin.
        SceneObject& coin = engine::Objects::Create("Coin");
        coin.SetTag("Coin");
        auto& trigger = coin.AddComponent<engine::BoxCollider2D>();
        trigger.SetTrigger(true);
        bottle->isFlipped = phase;
        bottle->OnTriggerEnter2D(trigger);
        EXPECT_FALSE(coin.activeSelf()) << phase;
        EXPECT_EQ(gs->m_currentHits, ++coins) << phase;
        EXPECT_EQ(engine.prefs().GetInt("Hit"), coins) << phase;
    }
    int sounds = 0;
    // Counts only the coin clip, so other recorded sounds do not matter.
    for (const auto& p : engine.audio().plays()) sounds += p.clip == "coin";
    EXPECT_EQ(sounds, 4);
}

// At 1 the routine only logs "Score" and gives no verdict; at 2 it is a miss.
TEST_F(WaterBottleTest, GroundedRoutineMissesAboveOne) {
    bottle->isGrounded = 1;
    bottle->GroundedRoutine();
    EXPECT_FALSE(Judged());
    EXPECT_EQ(LogTexts(), std::vector<std::string>{"Score"});
    bottle->isGrounded = 2;
    bottle->GroundedRoutine();
    EXPECT_TRUE(Judged());
}

TEST_F(WaterBottleTest, ABottleDroppedUprightOntoThePlatformAheadScores) {
    Platform(4, 0, 0);
    // The box's bottom starts 0.6 above the platform's top at y = 0, and the bottle falls straight
    // down. Contacts come from the physics here, not from `Touch`.
    bottleObject->transform().SetPosition({0, 1.2f, 0});
    bottle->Reset();
    Frame();
    bottle->Flip();
    // Stops at the verdict, or after 180 frames (3 s), so a bottle that never lands fails the test
    // instead of hanging it. The level going from 3 to 4 then tells the score from a miss.
    for (int i = 0; i < 180 && !Judged(); ++i) Frame();
    EXPECT_TRUE(Judged());
    EXPECT_EQ(gs->m_currentLevel, 4);
    EXPECT_EQ(bottle->isFlipped, 0);
}

} // namespace
