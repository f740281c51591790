// SPDX-License-Identifier: MIT
// The runner bird: hover heights by level, climbs and where they end, variant 1, strikes and headshots,
// contacts in the result state, the swoosh, droppings from the pool, death and reset.
#include "actor_fixture.h"

#include "engine/render/sprite_animator.h"
#include "engine/render/sprite_renderer.h"
#include "framework/z_object_mgr.h"

namespace {

using game::MTCHAR_STATES;

// Drives the bird through its states by calling its moves directly, then checks the state,
// direction and target height it reports. Where the flight itself matters, frames are run until
// the state or direction changes, with a cap so that a stuck bird fails instead of hanging the
// run. Strikes mostly go straight to the collision handler, and the score is compared before and
// after. The fixture's Bird has already run its start-up, so the pool of droppings exists when a
// test begins.
class BirdTest : public testing_support::ActorFixture {};

struct HoverCase {
    const char* name;
    int level;
    float ceiling;
};
void PrintTo(const HoverCase& c, std::ostream* os) { *os << c.name; }

class BirdHover : public BirdTest, public ::testing::WithParamInterface<HoverCase> {};

TEST_P(BirdHover, RandomHoverHeightsRiseWithTheLevel) {
    game::MTCharacter& b = Bird();
    gs().m_currentLevel = GetParam().level;
    float lo = 100, hi = -100;
    for (int i = 0; i < 400; ++i) {
        // The value -999 asks for a random height; a neighbour such as -998 is taken literally, as
        // a later test shows.
        b.PoopRun(-999);
        lo = std::min(lo, b.targetVertical());
        hi = std::max(hi, b.targetVertical());
        EXPECT_EQ(b.m_currentState, MTCHAR_STATES::POOPRUN);
    }
    // The draws must stay in range and also come within half a unit of both ends. At level 26 the
    // range is 11 units wide, so 400 evenly spread draws would very rarely miss either end.
    EXPECT_GE(lo, -1);
    EXPECT_LT(lo, -0.5f);
    EXPECT_LE(hi, GetParam().ceiling);
    EXPECT_GT(hi, GetParam().ceiling - 0.5f);
}

// The levels sit on both sides of each step: the ceiling goes from 7 to 8 after level 5, to 9
// after level 10 and to 10 after level 25.
INSTANTIATE_TEST_SUITE_P(Levels, BirdHover,
                         ::testing::Values(HoverCase{"l5", 5, 7}, HoverCase{"l6", 6, 8}, HoverCase{"l10", 10, 8},
                                           HoverCase{"l11", 11, 9}, HoverCase{"l25", 25, 9},
                                           HoverCase{"l26", 26, 10}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(BirdTest, HoverTargetsAreTakenAsGivenAndAnEqualHeightKeepsTheDirection) {
    game::MTCharacter& b = Bird({0, 3, 0});
    // The target is far below the bird, which sets the direction to -1; the equal height that
    // follows has to leave that value alone.
    b.PoopRun(-998);
    EXPECT_EQ(b.targetVertical(), -998);
    EXPECT_EQ(b.moveDirectionVertical(), -1);
    b.PoopRun(3); // exactly where it is
    EXPECT_EQ(b.moveDirectionVertical(), -1);
    b.PoopRun(5);
    EXPECT_EQ(b.moveDirectionVertical(), 1);
    for (int i = 0; i < 60 && b.moveDirectionVertical() != 0; ++i) Frame();
    EXPECT_EQ(b.moveDirectionVertical(), 0) << "hovers once there";
    // The bird stops on the first frame that reaches the target, so it may be off by part of a
    // frame's travel.
    EXPECT_NEAR(b.transform().localPosition().y, 5, 0.3f);
    const float y = b.transform().localPosition().y;
    Frame(10);
    EXPECT_FLOAT_EQ(b.transform().localPosition().y, y);
}

struct ClimbCase {
    const char* name;
    int level;
    MTCHAR_STATES after;
};
void PrintTo(const ClimbCase& c, std::ostream* os) { *os << c.name; }

class BirdClimb : public BirdTest, public ::testing::WithParamInterface<ClimbCase> {};

TEST_P(BirdClimb, AClimbThatWantsToRunRunsOnlyAboveLevelThree) {
    game::MTCharacter& b = Bird({0, -1, 0});
    gs().m_currentLevel = GetParam().level;
    // Draw climbs until one asks to go on bouncing afterwards.
    int draws = 0;
    do {
        // What follows a climb is drawn at random, so dive and climb are repeated until RUN comes
        // up. After 100 draws the loop gives up and the assertion below reports it.
        b.Swoop();
        b.SwoopUp();
    } while (++draws < 100 && b.nextState() != MTCHAR_STATES::RUN);
    ASSERT_EQ(b.nextState(), MTCHAR_STATES::RUN);
    EXPECT_EQ(b.m_currentState, MTCHAR_STATES::SWOOPUP);
    for (int i = 0; i < 120 && b.m_currentState == MTCHAR_STATES::SWOOPUP; ++i) Frame();
    // Both cases asked for RUN. At level 3 the arrival turns that into RUNSTRAIGHT, while at level
    // 4 it is granted.
    EXPECT_EQ(b.m_currentState, GetParam().after);
    // The climb must have ended near its own ceiling, not been cut short lower down.
    EXPECT_GT(b.transform().localPosition().y, b.maxFlight() - 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Levels, BirdClimb,
                         ::testing::Values(ClimbCase{"l3", 3, MTCHAR_STATES::RUNSTRAIGHT},
                                           ClimbCase{"l4", 4, MTCHAR_STATES::RUN}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(BirdTest, VariantOneKeepsLowCeilingsAndSlowerSpeeds) {
    game::MTCharacter& b = Bird({0, 3, 0}, 1);
    // The range given reaches up to 10, yet this variant's ceilings stay between 2 and 6.
    b.SetSpawnRange(2, 10);
    for (int i = 0; i < 200; ++i) {
        b.Swoop();
        b.SwoopUp();
        EXPECT_GE(b.maxFlight(), 2);
        EXPECT_LE(b.maxFlight(), 6);
        EXPECT_EQ(b.nextState(), MTCHAR_STATES::RUNSTRAIGHT);
    }
    b.SetMaxSpeed(2);
    // This variant flies at 0.8 of the speed asked for: 2 becomes 1.6. Variant 0 keeps 2.
    EXPECT_FLOAT_EQ(b.maxSpeed(), 1.6f);
    game::MTCharacter& plain = Bird({0, 3, 0}, 0);
    plain.SetMaxSpeed(2);
    EXPECT_FLOAT_EQ(plain.maxSpeed(), 2);
}

TEST_F(BirdTest, VariantOneFliesLevelAfterTurningAtASide) {
    game::MTCharacter& b = Bird({5, 3, 0}, 1);
    // Direction 1 is leftward, so from x = 5 the bird has nearly the whole width to cross before
    // it turns.
    b.Run(1);
    ASSERT_EQ(b.moveDirection(), 1);
    b.SetDirection(-1);
    EXPECT_FLOAT_EQ(b.transform().localScale().x, -0.8f);
    // Flying left from x = 5 reaches the left side.
    for (int i = 0; i < 200 && b.moveDirection() == 1; ++i) Frame();
    EXPECT_EQ(b.moveDirection(), -1);
    EXPECT_EQ(b.m_currentState, MTCHAR_STATES::RUNSTRAIGHT);
    EXPECT_TRUE(b.hasSpawned()) << "turned during play";
    EXPECT_EQ(b.moveDirectionVertical(), 0);
}

TEST_F(BirdTest, BouncesBetweenFloorAndCeilingWithinTheSides) {
    game::MTCharacter& b = Bird({0, 3, 0}, 0);
    b.Run(1.5f);
    float lo = 100, hi = -100, left = 100, right = -100;
    for (int i = 0; i < 60 * 12; ++i) {
        Frame();
        const engine::Vec3 p = b.transform().localPosition();
        // Extremes are kept frame by frame, so even a brief flight out of bounds is caught.
        lo = std::min(lo, p.y), hi = std::max(hi, p.y), left = std::min(left, p.x), right = std::max(right, p.x);
    }
    EXPECT_GT(lo, -1.5f);
    EXPECT_LT(hi, 9.5f);
    // Together with the checks below, this puts both turning points between 5.5 and 6 units from
    // the centre.
    EXPECT_GT(left, -6.0f);
    EXPECT_LT(right, 6.0f);
    EXPECT_LT(left, -5.5f) << "reached both sides";
    EXPECT_GT(right, 5.5f);
}

// With d at 1, offsets of -0.04 to 0.49 count, while -0.06 and 0.5 do not. With d at -1 the signs
// are mirrored, and a d of 0 gives no headshot even at the exact centre.
TEST(BirdRule, HeadshotNeedsTheCentreOrJustBehind) {
    struct Case {
        float d, bx;
        bool headshot;
    } cases[] = {{1, 0, true},      {1, 0.49f, true},   {1, -0.04f, true}, {1, -0.06f, false},
                 {1, 0.5f, false},  {-1, 0, true},      {-1, -0.49f, true}, {-1, 0.04f, true},
                 {-1, 0.06f, false}, {-1, -0.5f, false}, {0, 0, false},     {0, 0.2f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(game::MTCharacter::IsHeadshot(c.d, c.bx, 0), c.headshot) << c.d << " " << c.bx;
}

TEST_F(BirdTest, DivingOntoAnEnemyScoresAndClimbs) {
    game::MTCharacter& b = Bird({0.2f, 1, 0});
    game::MTEnemy& e = Enemy(0, -3, 4);
    Frame();
    // The bird's offset of 0.2 times the direction 1 lies inside the headshot band, which is why
    // two points are expected.
    e.Reset(1, 0.0001f, 0, false); // facing left, the bird just behind its centre
    const int before = gs().m_currentScore;
    b.Swoop();
    for (int i = 0; i < 60 && b.m_currentState == MTCHAR_STATES::SWOOP; ++i) Frame();
    EXPECT_EQ(b.m_currentState, MTCHAR_STATES::SWOOPUP);
    EXPECT_EQ(gs().m_currentScore - before, 2);
    EXPECT_TRUE(HeadshotShown());
    EXPECT_TRUE(b.m_objectParticle->activeSelf());
}

TEST_F(BirdTest, StrikesByDirectionAndStandingEnemies) {
    // Multiplying direction by offset shows the rule: 1 x 0.3 and -1 x -0.3 give 0.3, a headshot
    // worth 2. The pair -1 and 0.3 gives -0.3, and a standing enemy has no direction, so both
    // score 1.
    struct Case {
        float d, bx;
        int points;
    } cases[] = {{1, 0.3f, 2}, {-1, 0.3f, 1}, {0, 0, 1}, {-1, -0.3f, 2}};
    for (const Case& c : cases) {
        // The level is set up anew so that the verdict of the previous strike does not affect the
        // next.
        gs().SetupLevel();
        game::MTCharacter& b = Bird({c.bx, 0, 0});
        game::MTEnemy& e = Enemy(0, -3, 4);
        e.m_moveDirection = c.d;
        const int before = gs().m_currentScore;
        b.OnCollisionEnter2D(Contact(e.object()));
        EXPECT_EQ(gs().m_currentScore - before, c.points) << c.d << " " << c.bx;
        EXPECT_EQ(b.m_currentState, MTCHAR_STATES::SWOOPUP);
        // Each round's pair is switched off because the next call to Bird runs a frame, in which
        // they could otherwise still touch something.
        b.object().SetActive(false);
        e.object().SetActive(false);
    }
}

TEST_F(BirdTest, ContactsInTheResultStateOrWhenDeadDoNothing) {
    game::MTCharacter& b = Bird();
    engine::SceneObject& spikes = Tagged("Die");
    game::MTEnemy& e = Enemy(0, -3, 4);
    gs().m_eState = game::GAME_STATE::RESULTS;
    // The same spikes are used in the result state, when dead and after the reset, so the
    // differing outcome comes from the state alone.
    b.OnCollisionEnter2D(Contact(spikes));
    b.OnCollisionEnter2D(Contact(e.object()));
    EXPECT_FALSE(Judged());
    EXPECT_NE(b.m_currentState, MTCHAR_STATES::SWOOPUP);
    gs().m_eState = game::GAME_STATE::IDLE;
    b.Die();
    b.OnCollisionEnter2D(Contact(spikes));
    EXPECT_FALSE(Judged());
    // Reset makes contacts count again; the untagged object then shows that a plain surface still
    // gives no verdict.
    b.Reset();
    b.OnCollisionEnter2D(Contact(Tagged("Untagged")));
    EXPECT_FALSE(Judged());
    b.OnCollisionEnter2D(Contact(spikes));
    EXPECT_TRUE(MissShown());
}

TEST_F(BirdTest, SwoopingTwicePlaysTheSwooshOnce) {
    game::MTCharacter& b = Bird();
    b.Swoop();
    b.Swoop();
    // The second call finds the bird already diving and does not start the sound again.
    EXPECT_EQ(PlaysOf("swoosh"), 1);
    EXPECT_FLOAT_EQ(b.transform().localEulerZ(), 270) << "nose down";
    b.SwoopUpReset();
    EXPECT_EQ(PlaysOf("swoosh"), 1) << "the reset climb is silent";
    // The reset climb has a fixed ceiling of 4 here instead of a random one.
    EXPECT_FLOAT_EQ(b.maxFlight(), 4);
    b.Die();
    b.Swoop();
    EXPECT_EQ(b.m_currentState, MTCHAR_STATES::DIE) << "no dive when dead";
}

TEST_F(BirdTest, DroppingsComeFromThePoolAtTheHairRoot) {
    game::MTCharacter& b = Bird({1, 4, 0});
    // The pool is keyed by the template's own name, not by the path it was loaded from, and
    // already holds 20 droppings.
    const auto& pool = game::ZObjectMgr::Instance()->containers().at("Dropping");
    ASSERT_EQ(pool.size(), 20u);
    EXPECT_EQ(pool[0]->parent(), b.m_rootPoop);
    b.Poop();
    engine::SceneObject* drop = gs().m_objectBall;
    // The scene's m_objectBall refers to the latest dropping, so it tells which pool entry was
    // used.
    ASSERT_EQ(drop, pool[0].get());
    EXPECT_TRUE(drop->activeSelf());
    // The position is compared before any frame runs, because the dropping then falls away from
    // the root.
    EXPECT_EQ(drop->transform().position(), b.m_objectHairRoot->transform().position());
    EXPECT_FLOAT_EQ(drop->transform().localScale().x, 0.7f);
    EXPECT_EQ(PlaysOf("drop"), 1);
    const float y = drop->transform().position().y;
    Frame(20);
    EXPECT_LT(drop->transform().position().y, y) << "it falls";
    b.Die();
    b.Poop();
    // The pointer still names the earlier dropping, which shows that the dead bird took no new
    // one.
    EXPECT_EQ(gs().m_objectBall, drop) << "no drops when dead";
}

TEST_F(BirdTest, ATemplateWithoutItsColliderOrNoneAtAllIsSafe) {
    engine.resources().RegisterPrefab("Prefabs/Bare", {"Bare", [](engine::SceneObject& root) {
                                                          root.AddComponent<engine::RigidBody2D>();
                                                      }});
    game::MTCharacter& b = Bird({0, 3, 0}, 0, "Bare");
    b.Poop();
    b.Poop();
    int warnings = 0;
    for (const auto& entry : engine.log().entries())
        warnings += entry.text.find("has no box collider") != std::string::npos;
    // Two drops from a pool of such objects still give one warning in total.
    EXPECT_EQ(warnings, 1);
    game::MTCharacter& none = Bird({0, 3, 0}, 0, "Missing");
    EXPECT_EQ(none.m_prefabPoop, nullptr);
    none.Poop();
    // The first bird's second drop took entry 1, and the bird without a template left that pointer
    // untouched.
    EXPECT_EQ(gs().m_objectBall, game::ZObjectMgr::Instance()->containers().at("Bare")[1].get());
}

TEST_F(BirdTest, DeathStopsTheAnimationAndResetRevives) {
    game::MTCharacter& b = Bird();
    // The sprite is attached after start-up has run, so Die and Reset have to find its animator
    // when they are called.
    b.m_spriteObject = &engine.scenes().CreateObject("BirdSprite", &b.object());
    b.m_spriteObject->AddComponent<engine::SpriteRenderer>();
    auto& anim = b.m_spriteObject->AddComponent<engine::SpriteAnimator>();
    anim.frames = {"wing_up", "wing_down"};
    b.Die();
    EXPECT_TRUE(anim.recorderMode());
    EXPECT_TRUE(b.m_objectParticleChar->activeSelf());
    EXPECT_TRUE(b.object().GetComponent<engine::RigidBody2D>()->isKinematic());
    EXPECT_FALSE(b.object().GetComponent<engine::CircleCollider2D>()->enabled());
    // Run still changes the state of a dead bird, unlike Swoop and Poop, so a caller must not rely
    // on death to stop it.
    b.Run(1.5f);
    EXPECT_EQ(b.m_currentState, MTCHAR_STATES::RUN) << "not blocked when dead";
    b.Reset();
    EXPECT_FALSE(anim.recorderMode());
    EXPECT_EQ(b.m_currentState, MTCHAR_STATES::POOPRUN);
    EXPECT_EQ(b.targetVertical(), 3);
    // Reset has to undo both physics changes made by Die, or the revived bird could neither move
    // by velocity nor be hit.
    EXPECT_FALSE(b.object().GetComponent<engine::RigidBody2D>()->isKinematic());
    EXPECT_TRUE(b.object().GetComponent<engine::CircleCollider2D>()->enabled());
    game::MTCharacter& v1 = Bird({0, 3, 0}, 1);
    v1.Die();
    EXPECT_TRUE(v1.m_objectParticleChar->activeSelf());
    EXPECT_FALSE(v1.m_objectParticleChar->GetComponent<engine::ParticleSystem>()->isPlaying())
        << "variant 1 shows the effect without starting it";
}

} // namespace
