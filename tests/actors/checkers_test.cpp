// SPDX-License-Identifier: MIT
// The checkers: removal of enemies, arrows that strike or cross, projectiles on fail surfaces and the
// headshot trigger with its log line.
#include "actor_fixture.h"

#include "actors/die_checker.h"
#include "actors/headshot_checker.h"
#include "actors/miss_checker.h"
#include "actors/projectile_checker.h"

namespace {

// Feeds colliders and contacts to the four checkers, mostly by calling their handlers directly, so
// no frame or physics step is needed. One test does let a dead enemy fall through a real trigger.
// Results are read from the objects' active state, the scene's miss and headshot displays, and the
// log.
class CheckerTest : public testing_support::ActorFixture {
protected:
    engine::BoxCollider2D& ColliderOf(engine::SceneObject& o) { return o.AddComponent<engine::BoxCollider2D>(); }
    int TriggerEnterLines() {
        int n = 0;
        // The comparison adds 0 or 1, so n counts the entries that match in both level and exact
        // text.
        for (const auto& e : engine.log().entries())
            n += e.level == engine::LogLevel::ERROR && e.text == "Trigger Enter";
        return n;
    }
};

TEST_F(CheckerTest, DieCheckerRemovesEnemiesOnly) {
    engine::SceneObject& checker = Tagged("Untagged");
    auto& c = checker.AddComponent<game::DieChecker>();
    game::MTEnemy& e = Enemy(0);
    engine::SceneObject& other = Tagged("Player");
    // Both objects go through the same handler, so the tag is what decides which one is removed.
    c.OnTriggerEnter2D(*e.object().GetComponent<engine::BoxCollider2D>());
    c.OnTriggerEnter2D(ColliderOf(other));
    EXPECT_FALSE(e.object().activeSelf());
    EXPECT_TRUE(other.activeSelf());
}

TEST_F(CheckerTest, DieCheckerCatchesAFallingDeadEnemy) {
    engine::SceneObject& floor = Tagged("Untagged", {0, -8, 0});
    auto& box = floor.AddComponent<engine::BoxCollider2D>();
    box.SetSize({20, 1});
    box.SetTrigger(true);
    floor.AddComponent<game::DieChecker>();
    game::MTEnemy& e = Enemy(0, -3, 4);
    // This frame runs the start-up of the enemy and the checker before the death.
    Frame();
    e.Die();
    // The fixture builds enemies weightless. With gravity on, this one drops from y -3 towards the
    // trigger, whose top is at -7.5.
    e.object().GetComponent<engine::RigidBody2D>()->SetGravityScale(1);
    for (int i = 0; i < 120 && e.object().activeSelf(); ++i) Frame();
    EXPECT_FALSE(e.object().activeSelf());
}

TEST_F(CheckerTest, MissCheckerSolidIsAMissTriggerJustRemoves) {
    auto& c = Tagged("Untagged").AddComponent<game::MissChecker>();
    engine::SceneObject& crossing = Tagged("Arrow");
    // Crossing is tested before striking because the strike leaves the miss displayed, and the
    // checks up to there expect none.
    c.OnTriggerEnter2D(ColliderOf(crossing));
    EXPECT_FALSE(crossing.activeSelf());
    EXPECT_FALSE(MissShown());
    engine::SceneObject& plain = Tagged("Player");
    c.OnCollisionEnter2D(Contact(plain));
    c.OnTriggerEnter2D(ColliderOf(plain));
    EXPECT_TRUE(plain.activeSelf());
    EXPECT_FALSE(MissShown());
    engine::SceneObject& striking = Tagged("Arrow");
    c.OnCollisionEnter2D(Contact(striking));
    EXPECT_FALSE(striking.activeSelf());
    EXPECT_TRUE(MissShown());
}

TEST_F(CheckerTest, ProjectileCheckerStaysWhereItStruckAndIgnoresTheResultState) {
    engine::SceneObject& arrow = Tagged("Arrow");
    auto& body = arrow.AddComponent<engine::RigidBody2D>();
    auto& box = ColliderOf(arrow);
    auto& c = arrow.AddComponent<game::ProjectileChecker>();
    engine::SceneObject& spikes = Tagged("Die");
    gs().m_eState = game::GAME_STATE::RESULTS;
    // The same spikes are struck again below in IDLE, so the game state alone explains the
    // different outcome.
    c.OnCollisionEnter2D(Contact(spikes));
    EXPECT_FALSE(MissShown());
    EXPECT_TRUE(box.enabled());
    gs().m_eState = game::GAME_STATE::IDLE;
    // An enemy is not a fail surface: hitting it gives no miss.
    c.OnCollisionEnter2D(Contact(Tagged("Enemy")));
    EXPECT_FALSE(MissShown());
    c.OnCollisionEnter2D(Contact(spikes));
    EXPECT_TRUE(MissShown());
    EXPECT_FALSE(box.enabled());
    // Kinematic with its collider off, the arrow stays put and can cause no second contact.
    EXPECT_TRUE(body.isKinematic());
}

TEST_F(CheckerTest, HeadshotCheckerLogsEveryEntryAndTakesArrowsOnly) {
    engine::SceneObject& checker = Tagged("Untagged", {1, 2, 0});
    auto& c = checker.AddComponent<game::HeadshotChecker>();
    c.OnTriggerEnter2D(ColliderOf(Tagged("Player")));
    // The log line is written before or regardless of the tag check, so even an object that is not
    // an arrow adds one.
    EXPECT_EQ(TriggerEnterLines(), 1);
    EXPECT_FALSE(HeadshotShown());
    c.OnTriggerEnter2D(ColliderOf(Tagged("Arrow")));
    EXPECT_EQ(TriggerEnterLines(), 2);
    EXPECT_TRUE(HeadshotShown());
    // The effect is moved to the checker's world position, here (1, 52, 0) with the stage at y 50.
    EXPECT_EQ(gs().m_objectParticlePerfect->transform().position(), checker.transform().position());
}

} // namespace
