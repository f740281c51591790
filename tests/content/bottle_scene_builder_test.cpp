// SPDX-License-Identifier: MIT
// The bottle scene as built from the shipped content: its own level key beside the kick game's store,
// the layout of a try, the hold-to-throw mapping, levels beyond the table and the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "actors/bottle_control.h"
#include "actors/water_bottle.h"
#include "content/content_doc.h"
#include "content/scenes.h"
#include "engine/physics/rigid_body_2d.h"
#include "game_fixture.h"
#include "gameplay/platform_object.h"

namespace {

using game::BottleControl;
using game::KGAME_STATE;
using game::WaterBottle;
using testing_support::GameFixture;

// Plays the bottle scene through the engine the way a player would. A test writes its preferences
// first, StartBottle then builds the scene and finds the control, and Throw followed by
// UntilJudged carries one try through to its result. The control pointer is null until StartBottle
// has run. The parameterised suite looks only at how a stored level is laid out, while the other
// tests follow throws, misses, the coin and the back key.
class BottleSceneTest : public GameFixture {
protected:
    void StartBottle() {
        content::StartGameOrThrow(engine, content::kBottleScene);
        Frame();
        control = engine.scenes().FindObjectOfType<BottleControl>();
        ASSERT_NE(control, nullptr);
    }
    /// Holds the play control for `seconds` of real time and lets go.
    void Throw(double seconds) {
        Press();
        Seconds(seconds);
        Release();
    }
    void UntilJudged() {
        // The limit of 600 frames ends the wait for a throw that is never judged, so callers check
        // the state or level afterwards. If the state is already RESULT, no frame runs.
        for (int i = 0; i < 600 && gs().m_ekState != KGAME_STATE::RESULT; ++i) Frame();
    }
    BottleControl* control = nullptr;
};

TEST_F(BottleSceneTest, KeepsItsLevelUnderItsOwnKeyAndLeavesTheKickGamesAlone) {
    // Values unlike one another, so a write by the bottle scene to one of the kick game's keys
    // shows up in the checks below.
    engine.prefs().SetInt("Mode", 2);
    engine.prefs().SetInt("Level", 9);
    engine.prefs().SetInt("Attempts0", 5);
    engine.prefs().SetInt("LevelBottle", 0);
    StartBottle();
    EXPECT_EQ(gs().m_currentLevel, 0);
    Throw(0.6); // lands on platform 1 (see docs/bottle.md)
    UntilJudged();
    ASSERT_EQ(gs().m_currentLevel, 1) << "the throw should land";
    EXPECT_EQ(engine.prefs().GetInt("LevelBottle"), 1);
    EXPECT_EQ(engine.prefs().GetInt("Mode"), 2);
    EXPECT_EQ(engine.prefs().GetInt("Level"), 9);
    EXPECT_EQ(engine.prefs().GetInt("Attempts0"), 5) << "the kick game's tries are its own";
    EXPECT_EQ(gs().m_currentHits, 2) << "the same coin balance: the landing's coin and the one on the way";
}

TEST_F(BottleSceneTest, ATryHoldsTheBottleAboveTheCurrentPlatformWithTheTargetNumberedNext) {
    engine.prefs().SetInt("LevelBottle", 6);
    StartBottle();
    const auto* target = gs().m_targetPlatform->GetComponent<game::PlatformObject>();
    EXPECT_EQ(target->currentNumber, 7);
    WaterBottle& bottle = *WaterBottle::Instance;
    EXPECT_EQ(bottle.isFlipped, 0);
    // Gravity does not move a kinematic body, which is what lets the bottle hang through the 30
    // frames below.
    EXPECT_TRUE(bottle.object().GetComponent<engine::RigidBody2D>()->isKinematic());
    Frame(30);
    EXPECT_EQ(gs().m_ekState, KGAME_STATE::START) << "held still, not judged";
    EXPECT_LT(bottle.object().transform().position().x, gs().m_targetPlatform->transform().position().x);
}

TEST_F(BottleSceneTest, HoldingLongerThrowsFurtherUpToTheFullHold) {
    StartBottle();
    const game::BottleThrowSettings& s = control->m_throw;
    EXPECT_FLOAT_EQ(control->PowerAfter(0), 0);
    // Power grows linearly with the hold and is capped: half of holdFull gives 0.5, three times
    // holdFull still gives 1.
    EXPECT_FLOAT_EQ(control->PowerAfter(s.holdFull / 2), 0.5f);
    EXPECT_FLOAT_EQ(control->PowerAfter(s.holdFull * 3), 1) << "no further than the full hold";
    float last = 0;
    for (float power : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        const game::BottleLaunch l = BottleControl::LaunchFor(s, power, 9.81f, 0);
        // Flat-ground range is the flight time, 2 * vy / g, times vx. With vx = 3 and vy = 9.81
        // the flight lasts 2 s and the range is 6.
        const float range = 2 * l.velocity.x * l.velocity.y / 9.81f;
        // Power interpolates between the two ranges, so 0.25 must land a quarter of the way from
        // minRange to maxRange.
        EXPECT_NEAR(range, s.minRange + power * (s.maxRange - s.minRange), 1e-3) << power;
        EXPECT_GT(range, last);
        last = range;
        // With no drag the spin makes exactly the set turns by the time the bottle is back at launch height.
        const float flight = 2 * l.velocity.y / 9.81f;
        // The spin is in degrees per second and negative for a throw to the right. One turn over a
        // flight of 2 s needs -180.
        EXPECT_NEAR(l.omega * flight, -360 * s.turns, 1e-2) << power;
    }
    const game::BottleLaunch dragged = BottleControl::LaunchFor(s, 0.5f, 9.81f, 0.4f);
    // Because the spin is negative, a smaller omega means a faster spin.
    EXPECT_LT(dragged.omega, BottleControl::LaunchFor(s, 0.5f, 9.81f, 0).omega) << "more spin against the drag";
}

TEST_F(BottleSceneTest, AStoredLevelBeyondTheTablePlaysOnTheRandomRuleAndIsKept) {
    engine.prefs().SetInt("LevelBottle", 150);
    StartBottle();
    ASSERT_NE(gs().m_targetPlatform, nullptr);
    EXPECT_EQ(gs().m_targetPlatform->GetComponent<game::PlatformObject>()->currentNumber, 151);
    Throw(0.05); // far too short: back onto its own platform or into the water
    UntilJudged();
    EXPECT_EQ(gs().m_ekState, KGAME_STATE::RESULT);
    EXPECT_EQ(engine.prefs().GetInt("LevelBottle"), 150);
}

/// The two platforms a try lays out, the current one first.
std::vector<const game::PlatformObject*> LaidOut(engine::Engine& engine) {
    std::vector<const game::PlatformObject*> out;
    // Platforms that are inactive in the hierarchy are not part of the try, so they are left out
    // before sorting.
    for (const game::PlatformObject* p : engine.scenes().FindObjectsOfType<game::PlatformObject>())
        if (p->object().activeInHierarchy()) out.push_back(p);
    // The search order is not relied on. The target is numbered one above the current platform, so
    // sorting by number puts the current one at index 0 and the target at index 1.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->currentNumber < b->currentNumber; });
    return out;
}

// One stored preference and the level it must play: -7 stored plays 0, and 299 stored plays 299.
struct StoredLevel {
    const char* name;
    int stored, plays;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of the raw bytes of the struct.
void PrintTo(const StoredLevel& c, std::ostream* os) { *os << c.name; }

// The scene fixture is already a GoogleTest fixture, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class BottleStoredLevelTest : public BottleSceneTest, public ::testing::WithParamInterface<StoredLevel> {};

TEST_P(BottleStoredLevelTest, LaysOutAPlatformWithinTheWorldWithinReachAndNumberedAboveTheLevel) {
    const StoredLevel& c = GetParam();
    engine.prefs().SetInt("LevelBottle", c.stored);
    StartBottle();
    EXPECT_EQ(gs().GetLevel(), c.plays);
    const auto platforms = LaidOut(engine);
    ASSERT_EQ(platforms.size(), 2u);
    const game::PlatformObject& current = *platforms[0];
    const game::PlatformObject& target = *platforms[1];
    EXPECT_EQ(current.currentNumber, c.plays);
    // Both sides are widened before the addition, so the expected number cannot overflow an int.
    // The highest level played here is INT_MAX - 1, whose target is INT_MAX.
    EXPECT_EQ(static_cast<long long>(target.currentNumber), static_cast<long long>(c.plays) + 1);
    EXPECT_EQ(&target.object(), gs().m_targetPlatform);
    EXPECT_LT(gs().GetLevel(), target.currentNumber) << "a landing on the target counts";

    const engine::Vec3 from = current.transform().position(), to = target.transform().position();
    // Checked with a fatal assertion first, since the gap and rise below mean nothing for infinite
    // positions: infinity minus infinity is NaN.
    for (float v : {from.x, from.y, to.x, to.y}) ASSERT_TRUE(std::isfinite(v));
    EXPECT_GE(from.x, 0);
    // The current platform's x stays within one row span however high the level is. A position
    // growing with the level would lose float precision long before level 1000000.
    EXPECT_LT(from.x, game::GameScene::kPlatformRowSpan);
    const content::ContentDoc doc = content::ContentDoc::Load("bottle");
    const float gap = to.x - from.x, rise = to.y - from.y;
    // The small tolerance absorbs rounding, as the gap is a difference of two float positions.
    EXPECT_GE(gap, doc.Float("reach.minWidth") - 1e-3f);
    EXPECT_LE(gap, doc.Float("reach.maxWidth") + 1e-3f);
    EXPECT_LE(rise, doc.Float("reach.maxRise") + 1e-3f);
    // The signed rise is tested against both limits: a rise of -2 is a drop of 2 and is compared
    // with maxDrop here.
    EXPECT_LE(-rise, doc.Float("reach.maxDrop") + 1e-3f);
    EXPECT_FLOAT_EQ(WaterBottle::Instance->transform().position().x, current.spawnArea->transform().position().x)
        << "the bottle waits on the current platform";
}

// The cases sit at the edges of the int range and of the level rules. Negative values play level
// 0. INT_MAX plays one level lower, because the target's number must be one above the level and
// still fit in an int.
INSTANTIATE_TEST_SUITE_P(Levels, BottleStoredLevelTest,
                         ::testing::Values(StoredLevel{"Zero", 0, 0}, StoredLevel{"Negative", -7, 0},
                                           StoredLevel{"Lowest", INT_MIN, 0}, StoredLevel{"LastOfTheTable", 99, 99},
                                           StoredLevel{"FirstDrawn", 299, 299},
                                           StoredLevel{"AMillion", 1000000, 1000000},
                                           StoredLevel{"OneBelowTheTop", INT_MAX - 1, INT_MAX - 1},
                                           StoredLevel{"Top", INT_MAX, INT_MAX - 1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(BottleSceneTest, AtTheTopLevelALandingScoresAndTheNextTryIsTheSame) {
    engine.prefs().SetInt("LevelBottle", INT_MAX - 1);
    StartBottle();
    const game::BottleThrowSettings& s = control->m_throw;
    const float gap = gs().m_targetPlatform->transform().position().x - LaidOut(engine)[0]->transform().position().x;
    // The hold that throws the gap on flat ground, then holds around it until one lands.
    const double guess = (gap - s.minRange) / (s.maxRange - s.minRange) * s.holdFull / 1.1;
    bool landed = false;
    // Tries holds from 0.2 s under the guess to about 0.2 s over it in steps of 0.05 s, stopping
    // at the first that lands.
    for (double d = -0.2; d <= 0.2 && !landed; d += 0.05) {
        // After a miss the state is still RESULT, so this waits until the next try can take a
        // hold. On the first pass the wait may end at once.
        for (int i = 0; i < 600 && gs().m_ekState != KGAME_STATE::IDLE && gs().m_ekState != KGAME_STATE::START; ++i)
            Frame();
        Throw(guess + d);
        UntilJudged();
        // The target is numbered INT_MAX, and landing on it brings the score to that number.
        landed = gs().m_currentScore == INT_MAX;
    }
    ASSERT_TRUE(landed) << "no hold near " << guess << " s lands on the target";
    EXPECT_EQ(engine.prefs().GetInt("LevelBottle"), INT_MAX);
    Seconds(2.5);
    EXPECT_EQ(gs().m_ekState, KGAME_STATE::IDLE);
    // The landing stored INT_MAX, which again plays as INT_MAX - 1, so the level and the target's
    // number repeat instead of overflowing.
    EXPECT_EQ(gs().GetLevel(), INT_MAX - 1);
    EXPECT_EQ(gs().m_targetPlatform->GetComponent<game::PlatformObject>()->currentNumber, INT_MAX);
}

TEST_F(BottleSceneTest, AThrowThatFallsShortIsAMissAndTheBottleComesBack) {
    StartBottle();
    const engine::Vec3 start = WaterBottle::Instance->object().transform().position();
    Throw(0.05);
    UntilJudged();
    ASSERT_EQ(gs().m_ekState, KGAME_STATE::RESULT);
    EXPECT_EQ(gs().m_currentLevel, 0);
    EXPECT_TRUE(gs().m_objectMiss->activeSelf());
    // Long enough for the miss to be shown and the bottle put back. The tests that land wait 2.5 s
    // for the next try.
    Seconds(1.0);
    EXPECT_EQ(gs().m_ekState, KGAME_STATE::IDLE);
    EXPECT_EQ(WaterBottle::Instance->isFlipped, 0);
    EXPECT_EQ(WaterBottle::Instance->object().transform().position(), start);
}

TEST_F(BottleSceneTest, AHoldEndedUnderAPanelThrowsNothingAndTheNextHoldThrows) {
    StartBottle();
    Press();
    Seconds(0.5);
    // Makes sure a hold is really under way. Without one, ending the wind-up would prove nothing.
    ASSERT_TRUE(control->charging());
    gs().EndWindUp(); // what a panel opened over the field does
    Frame();
    EXPECT_FALSE(control->charging());
    // This release arrives when no hold is running any more, so it must neither throw nor count as
    // an attempt.
    Release();
    Seconds(0.5);
    EXPECT_EQ(WaterBottle::Instance->isFlipped, 0) << "nothing thrown";
    EXPECT_EQ(gs().m_currentAttempts, 0);
    Throw(0.6);
    EXPECT_EQ(gs().m_currentAttempts, 1);
    EXPECT_NE(WaterBottle::Instance->isFlipped, 0);
}

TEST_F(BottleSceneTest, TheBackKeyReturnsToTheKickGame) {
    StartBottle();
    // The key is only queued here. The frames that follow handle it and bring in the other scene.
    engine.input().Push({engine::InputEvent::Type::KEY_DOWN, {}, engine::Key::BACK});
    Frame(2);
    EXPECT_FALSE(engine.quitRequested());
    EXPECT_EQ(engine.scenes().activeScene().buildIndex(), content::kGameScene);
    ASSERT_NE(game::GameScene::instance, nullptr);
    EXPECT_NE(gs().m_objectCan, nullptr);
}

} // namespace

namespace {

// The coin hangs on the way to the target every other level: the throw that lands picks it up in
// flight, a throw that falls short leaves it, and a level without one shows none.
TEST_F(BottleSceneTest, ACoinHangsOnTheWayToTheTargetAndALandingThrowPicksItUp) {
    engine.prefs().SetInt("LevelBottle", 0);
    StartBottle();
    engine::SceneObject* coin = control->m_coin;
    ASSERT_NE(coin, nullptr);
    ASSERT_TRUE(coin->activeSelf()) << "level 0 has a coin";
    const engine::Vec3 bottle = game::WaterBottle::Instance->object().transform().position();
    const engine::Vec3 target = gs().m_targetPlatform->transform().position();
    EXPECT_GT(coin->transform().position().x, bottle.x);
    EXPECT_LT(coin->transform().position().x, target.x);
    EXPECT_GT(coin->transform().position().y, bottle.y) << "up on the arc";
    // Starts far above any distance in the scene. It is kept only for the failure message, to tell
    // a near miss of the coin from a wide one.
    float nearest = 1e9f;
    Press();
    Seconds(0.6);
    Release();
    // The same bounded wait as UntilJudged, written out so that the distance between bottle and
    // coin can be measured before each frame.
    for (int i = 0; i < 600 && gs().m_ekState != KGAME_STATE::RESULT; ++i) {
        const engine::Vec3 b = game::WaterBottle::Instance->object().transform().position();
        const engine::Vec3 c = coin->transform().position();
        nearest = std::min(nearest, std::hypot(b.x - c.x, b.y - c.y));
        Frame();
    }
    ASSERT_EQ(gs().m_currentLevel, 1) << "the throw should land";
    EXPECT_FALSE(coin->activeSelf()) << "picked up in flight; nearest " << nearest;
    EXPECT_EQ(gs().m_currentHits, 2) << "the landing's coin and the one picked up";
    EXPECT_GE(PlaysOf("coin"), 1);

    Seconds(2.5); // the next try, level 1: no coin
    EXPECT_FALSE(coin->activeSelf());
}

TEST_F(BottleSceneTest, AThrowThatFallsShortLeavesTheCoinForTheNextTry) {
    engine.prefs().SetInt("LevelBottle", 0);
    StartBottle();
    // The short hold misses, so the level stays 0 and the next try is laid out for a level that
    // has a coin.
    Throw(0.05);
    UntilJudged();
    ASSERT_EQ(gs().m_currentLevel, 0);
    EXPECT_EQ(gs().m_currentHits, 0);
    Seconds(2);
    EXPECT_TRUE(control->m_coin->activeSelf()) << "still there on the same level";
}

} // namespace
