// SPDX-License-Identifier: MIT
// Runner enemies: turning and escape limits by variant, droppings that strike the middle or the side,
// the result state, props, cheers and the reset that keeps or drops a stuck dropping.
#include "actor_fixture.h"

#include <set>

namespace {

using game::MTENEMY_ANIM_STATES;
using game::MTENEMY_STATES;

// Adds nothing to ActorFixture; it gives these tests a suite name of their own and a base that the
// parameterised fixtures below can share.
class EnemyTest : public testing_support::ActorFixture {};

struct SideCase {
    const char* name;
    int variant;
    bool escapes; // else it turns at the side
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SideCase. A failing case is then reported by its name.
void PrintTo(const SideCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface rather than TestWithParam, because the fixture base already brings in
// ::testing::Test and a second copy would be ambiguous.
class EnemySides : public EnemyTest, public ::testing::WithParamInterface<SideCase> {};

// A positive direction runs towards smaller x, so each runner starts at 4.5 on the side it is
// heading for: direction 1 starts at -4.5 and runs left. The loop stops at the first turn or miss,
// or after 150 frames. If neither comes, both flags stay false and one of the two expectations
// after the loop fails.
TEST_P(EnemySides, TurnsOrEscapesByVariant) {
    for (float direction : {1.0f, -1.0f}) {
        SCOPED_TRACE(direction);
        game::MTEnemy& e = Enemy(-direction * 4.5f, -3, GetParam().variant);
        Frame();
        e.Reset(static_cast<int>(direction), 3, 0, false); // 6 units a second
        bool turned = false, missed = false;
        for (int i = 0; i < 150 && !turned && !missed; ++i) {
            Frame();
            // The stored direction differs from the one given to Reset as soon as the runner has
            // turned.
            turned = e.m_moveDirection != direction;
            missed = MissShown();
            if (missed) {
                // Not before it is past the outer bound.
                EXPECT_GT(std::abs(e.transform().localPosition().x), game::MTEnemy::kEscapeX);
            }
        }
        EXPECT_EQ(missed, GetParam().escapes);
        EXPECT_EQ(turned, !GetParam().escapes);
        // The loop ended in the frame of the turn, so the position is still the turning point:
        // past kTurnX, but short of the bound where an escape would count.
        if (turned) {
            EXPECT_GT(std::abs(e.transform().localPosition().x), game::MTEnemy::kTurnX);
            EXPECT_LT(std::abs(e.transform().localPosition().x), game::MTEnemy::kEscapeX);
        }
        gs().SetupLevel(); // a fresh verdict for the other side
        // Takes the first runner out of play, so that it cannot turn or escape during the pass for
        // the other direction.
        e.object().SetActive(false);
    }
}

// Variants 0 and 3 escape. 4 turns, and so do 99 and -1, which pins what happens to numbers
// outside the usual range. The names become part of the test names, where a minus sign is not
// allowed, hence "negative".
INSTANTIATE_TEST_SUITE_P(Variants, EnemySides,
                         ::testing::Values(SideCase{"v0", 0, true}, SideCase{"v3", 3, true},
                                           SideCase{"v4", 4, false}, SideCase{"v99", 99, false},
                                           SideCase{"negative", -1, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// Variant 0 would score a miss by escaping during play. RESULTS is set after Reset and before the
// long run, so the whole crossing happens with the outcome already settled.
TEST_F(EnemyTest, InTheResultStateEscapesAndDroppingsAreIgnored) {
    game::MTEnemy& e = Enemy(5, -3, 0);
    Frame();
    e.Reset(1, 5, 0, false);
    gs().m_eState = game::GAME_STATE::RESULTS;
    Frame(90); // far past the left side
    EXPECT_LT(e.transform().localPosition().x, -game::MTEnemy::kEscapeX);
    EXPECT_FALSE(MissShown());
    EXPECT_EQ(e.m_moveDirection, 1) << "no turn either";
    // Placed right on the enemy, which in play would be a hit in the middle. The contact is handed
    // over directly, so the state check alone decides that nothing sticks.
    engine::SceneObject& drop = Tagged("Player", e.transform().localPosition());
    e.OnCollisionEnter2D(Contact(drop));
    EXPECT_EQ(e.m_currentState, MTENEMY_STATES::RUN);
    EXPECT_EQ(e.m_objectHair, nullptr);
}

// Three heights bracket the band: -1 lies above it, -3 inside and -5 below. The vertical speed
// given to Reset stays at -2 throughout, so a zero velocity comes from the band and not from the
// input.
TEST_F(EnemyTest, RunsInsideTheGroundBandAndMirrorsOnlyTheFigure) {
    game::MTEnemy& e = Enemy(3, -1, 4);
    Frame();
    e.Reset(-1, 1, -2, false); // running right and down
    Frame(2);
    EXPECT_EQ(e.object().GetComponent<engine::RigidBody2D>()->velocity().y, 0) << "above the band: held";
    e.transform().SetLocalPosition({0, -3, 0});
    Frame(2);
    EXPECT_LT(e.transform().localPosition().y, -3) << "inside the band it moves down";
    // Running right gives the figure a negative x scale. The text has a negative one as well, and
    // the two signs multiply to a positive, so the words stay readable.
    EXPECT_LT(e.transform().localScale().x, 0);
    EXPECT_LT(e.m_textChant->transform().localScale().x, 0) << "the text cancels the mirror";
    e.transform().SetLocalPosition({0, -5, 0});
    Frame();
    EXPECT_EQ(e.object().GetComponent<engine::RigidBody2D>()->velocity().y, 0);
}

struct DropCase {
    const char* name;
    float offset; // of the dropping from the enemy's centre, world x
    bool headshot;
};
void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class EnemyDroppings : public EnemyTest, public ::testing::WithParamInterface<DropCase> {};

// The contact is passed in by hand to control the offset exactly. What must hold at once (score,
// sound, parent, colliders) is checked before any frame runs; the motion is checked after a few
// frames.
TEST_P(EnemyDroppings, MiddleIsAHeadshotAndTheFigureIsFlung) {
    game::MTEnemy& e = Enemy(0, -3, 0); // at x = 0, an offset of 0.1 is exactly 0.1 away
    Frame();
    // A speed multiplier of 0 keeps the runner where it is, so the offset measured from its centre
    // is still the one at the contact.
    e.Reset(1, 0, 0, false);
    const float ex = e.transform().position().x;
    engine::SceneObject& drop = Tagged("Player");
    drop.transform().SetPosition({ex + GetParam().offset, e.transform().position().y + 1, 0});
    drop.AddComponent<engine::RigidBody2D>();
    drop.AddComponent<engine::BoxCollider2D>();
    // Only the difference is compared: 2 points for a hit in the middle, 1 for any other.
    const int before = gs().m_currentScore;
    e.OnCollisionEnter2D(Contact(drop));
    EXPECT_EQ(gs().m_currentScore - before, GetParam().headshot ? 2 : 1);
    EXPECT_EQ(HeadshotShown(), GetParam().headshot);
    EXPECT_EQ(PlaysOf(GetParam().headshot ? "headshot" : "catch"), 1);
    EXPECT_EQ(e.m_currentState, MTENEMY_STATES::DIE);
    EXPECT_EQ(e.m_objectHair, &drop);
    EXPECT_EQ(drop.parent(), &e.object()) << "it rides on the figure";
    // The dropping loses its collider and its own dynamics, since its parent now moves it. The
    // enemy's box turns into a trigger, so the flung figure no longer pushes against other bodies.
    EXPECT_FALSE(drop.GetComponent<engine::BoxCollider2D>()->enabled());
    EXPECT_TRUE(drop.GetComponent<engine::RigidBody2D>()->isKinematic());
    EXPECT_TRUE(e.object().GetComponent<engine::BoxCollider2D>()->isTrigger());
    EXPECT_FALSE(e.m_textChant->object().activeSelf());
    EXPECT_EQ(PlaysOf("enemy_die"), 1);
    // The fling is read from the body after some frames. Only the upward direction is fixed; the
    // spin may go either way, so it is merely compared with zero.
    Frame(3);
    auto* body = e.object().GetComponent<engine::RigidBody2D>();
    EXPECT_GT(body->velocity().y, 0) << "flung up";
    EXPECT_NE(body->angularVelocity(), 0) << "spinning";
    EXPECT_GT(body->gravityScale(), 0);
}

// The limit is strict: an offset of 0.1 to either side is already an ordinary hit worth 1 point.
// The near cases use 0.0625, a sixteenth, which a float holds exactly, so no rounding blurs which
// side of the limit they are on.
INSTANTIATE_TEST_SUITE_P(Offsets, EnemyDroppings,
                         ::testing::Values(DropCase{"centre", 0, true}, DropCase{"near_right", 0.0625f, true},
                                           DropCase{"near_left", -0.0625f, true},
                                           DropCase{"exactly_right", 0.1f, false}, DropCase{"exactly_left", -0.1f, false},
                                           DropCase{"far_left", -0.5f, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(EnemyTest, ADroppingFallingOnARunningEnemySticksThroughThePhysics) {
    game::MTEnemy& e = Enemy(0, -3, 4);
    Frame();
    e.Reset(1, 0.0001f, 0, false);
    engine::SceneObject& drop = engine::Objects::Instantiate(*engine.resources().LoadPrefab("Prefabs/Dropping"), stage);
    drop.transform().SetLocalPosition({0.5f, 0, 0});
    const int before = gs().m_currentScore;
    for (int i = 0; i < 120 && e.m_currentState != MTENEMY_STATES::DIE; ++i) Frame();
    EXPECT_EQ(e.m_currentState, MTENEMY_STATES::DIE);
    EXPECT_EQ(gs().m_currentScore - before, 1);
    Frame(30);
    // The bound is loose because the figure is flung and spins with the dropping attached; a
    // dropping left behind would drift out of it.
    EXPECT_LT(std::abs(drop.transform().position().x - e.transform().position().x), 2.0f) << "carried along";
}

// Reset undoes a death in both forms. With false the runner gets up with the dropping still in
// m_objectHair; with true the reference is cleared and the dropping is switched off, not
// destroyed, so it can still be read here.
TEST_F(EnemyTest, ResetKeepsTheStuckDroppingUnlessAskedToDropIt) {
    game::MTEnemy& e = Enemy(1, -3, 0);
    Frame();
    engine::SceneObject& drop = Tagged("Player", {1, -2, 0});
    e.OnCollisionEnter2D(Contact(drop));
    ASSERT_EQ(e.m_currentState, MTENEMY_STATES::DIE);
    e.Reset(1, 5, 0, false);
    EXPECT_EQ(e.m_currentState, MTENEMY_STATES::RUN);
    EXPECT_EQ(e.m_objectHair, &drop);
    EXPECT_TRUE(drop.activeSelf());
    EXPECT_FALSE(e.object().GetComponent<engine::BoxCollider2D>()->isTrigger());
    EXPECT_TRUE(e.m_textChant->object().activeSelf());
    EXPECT_EQ(e.m_moveSpeedMultiplier, 5);
    e.Reset(-1, 2, 0, true);
    EXPECT_EQ(e.m_objectHair, nullptr);
    EXPECT_FALSE(drop.activeSelf());
    EXPECT_EQ(e.m_moveDirection, -1);
}

// The second Die has no effect, which the single sound shows. RunFast sets the figure moving again
// but leaves the box a trigger; Reset is the call that makes it solid.
TEST_F(EnemyTest, DieIsOnceAndRunFastRevivesTheMotionOnly) {
    game::MTEnemy& e = Enemy(0, -3, 0);
    Frame();
    e.Die();
    e.Die();
    EXPECT_EQ(PlaysOf("enemy_die"), 1);
    EXPECT_FALSE(e.object().GetComponent<engine::RigidBody2D>()->freezeRotation());
    e.RunFast();
    EXPECT_EQ(e.m_currentState, MTENEMY_STATES::RUNFAST);
    EXPECT_TRUE(e.object().GetComponent<engine::BoxCollider2D>()->isTrigger());
    const float x = e.transform().localPosition().x;
    Frame(10);
    EXPECT_LT(e.transform().localPosition().x, x) << "runs again";
}

// One row for each animation state, with the expected state of the four props.
struct PropCase {
    const char* name;
    MTENEMY_ANIM_STATES state;
    int umbrella, skateboard, placard, bird; // 1 on, 0 off, -1 unchanged
};
void PrintTo(const PropCase& c, std::ostream* os) { *os << c.name; }

class EnemyProps : public EnemyTest, public ::testing::WithParamInterface<PropCase> {};

TEST_P(EnemyProps, AnimStatesShowProps) {
    const PropCase& c = GetParam();
    // Starting from all off and from all on tells "unchanged" apart from "switched off". With
    // SKATEBOARD_UMBRELLA, for example, the bird stays off in the first pass and on in the second,
    // while the umbrella is on in both.
    for (bool start : {false, true}) {
        game::MTEnemy& e = Enemy(0);
        engine::SceneObject* props[] = {e.m_objectUmbrella, e.m_objectSkateboard, e.m_objectPlackard, e.m_objectBird};
        for (auto* p : props) p->SetActive(start);
        e.SetAnimState(c.state);
        // Same order as props above; the loop pairs the two by index.
        const int want[] = {c.umbrella, c.skateboard, c.placard, c.bird};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(props[i]->activeSelf(), want[i] < 0 ? start : want[i] == 1) << "prop " << i << " from " << start;
    }
}

// UMBRELLA is expected to show the placard and hide the umbrella; in this table only
// SKATEBOARD_UMBRELLA shows the umbrella. PLACKARD and BOSS leave the props as they were.
INSTANTIATE_TEST_SUITE_P(
    States, EnemyProps,
    ::testing::Values(PropCase{"running", MTENEMY_ANIM_STATES::RUNNING, 0, 0, 0, 0},
                      PropCase{"skateboard", MTENEMY_ANIM_STATES::SKATEBOARD, 0, 1, 0, 0},
                      PropCase{"umbrella_shows_placard", MTENEMY_ANIM_STATES::UMBRELLA, 0, 0, 1, 0},
                      PropCase{"plackard", MTENEMY_ANIM_STATES::PLACKARD, -1, -1, -1, -1},
                      PropCase{"bird", MTENEMY_ANIM_STATES::BIRD, 0, 0, 0, 1},
                      PropCase{"boss", MTENEMY_ANIM_STATES::BOSS, -1, -1, -1, -1},
                      PropCase{"skateboard_umbrella", MTENEMY_ANIM_STATES::SKATEBOARD_UMBRELLA, 1, 1, -1, -1}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(EnemyTest, GriphonPlacardScaleAndMissingProps) {
    game::MTEnemy& e = Enemy(0);
    e.m_objectSkateboard->SetActive(true);
    e.SetGriphon(true);
    EXPECT_TRUE(e.m_objectBird->activeSelf());
    EXPECT_FALSE(e.m_objectSkateboard->activeSelf());
    e.m_objectSkateboard->SetActive(true);
    e.SetGriphon(false);
    EXPECT_FALSE(e.m_objectBird->activeSelf());
    EXPECT_TRUE(e.m_objectSkateboard->activeSelf()) << "off touches the bird prop only";
    e.SetPlackard(true);
    EXPECT_TRUE(e.m_objectPlackard->activeSelf());
    e.SetMinMaxScale(0.5f, 0.7f);
    EXPECT_GE(e.m_currentScale, 0.5f);
    EXPECT_LE(e.m_currentScale, 0.7f);
    Frame();
    EXPECT_FLOAT_EQ(e.transform().localScale().y, e.m_currentScale) << "kept by the run steps";
    // An enemy spawned without its props: every state is safe.
    game::MTEnemy& bare = Enemy(0);
    // Nothing is expected of these calls but that they return: each has to check its prop for null
    // before using it.
    bare.m_objectUmbrella = bare.m_objectSkateboard = bare.m_objectPlackard = bare.m_objectBird = nullptr;
    for (int s = 0; s <= 6; ++s) bare.SetAnimState(static_cast<MTENEMY_ANIM_STATES>(s));
    bare.SetGriphon(true);
    bare.SetPlackard(true);
}

TEST_F(EnemyTest, ChantsComeFromTheirSetAndOutOfRangeLeavesTheText) {
    game::MTEnemy& e = Enemy(0);
    for (int bad : {9, -1, 1000}) {
        e.SetChant(bad);
        EXPECT_EQ(e.m_textChant->text(), "start") << bad;
    }
    // Set 4 has four texts. If the picks are even, the chance that 200 draws leave one out is
    // about 4 * 0.75^200, far below 1e-20, so the comparison with the full set does not depend on
    // luck.
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        e.SetChant(4);
        seen.insert(e.m_textChant->text());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Bitter is Better", "Dont worry im strong", "#hugot!", "Its Complicated"}));
    EXPECT_STREQ(game::MTEnemy::ChantText(1, 3), "Lets go win this fight!");
    EXPECT_STREQ(game::MTEnemy::ChantText(1, 4), "Lets go win this fight!");
    EXPECT_STREQ(game::MTEnemy::ChantText(3, 2), "Tamaraw!");
    // Comes last, because the checks above still read the text through this pointer.
    e.m_textChant = nullptr;
    e.SetChant(0); // an enemy without its text is safe
}

} // namespace

namespace {

// Both living runners are first set the wrong way, towards the ball at x = 1, so the expected
// directions can only come from Success. The list also holds a dead enemy, which must stay dead,
// and a null entry, which must be skipped.
TEST_F(EnemyTest, LevelCompleteSendsTheLivingCrowdAwayFromTheBall) {
    game::MTEnemy& left = Enemy(-2, -3, 4);
    game::MTEnemy& right = Enemy(3, -3, 4);
    game::MTEnemy& dead = Enemy(4, -3, 4);
    Frame();
    engine::SceneObject& drop = Tagged("Player", {0.5f, 0, 0});
    dead.OnCollisionEnter2D(Contact(drop));
    gs().SetupLevel();
    gs().m_eState = game::GAME_STATE::IDLE;
    gs().m_objectBall = &Tagged("Ball", {1, 0, 0});
    left.m_moveDirection = -1, right.m_moveDirection = 1;
    gs().m_listEnemies = {&left.object(), &right.object(), &dead.object(), nullptr};
    gs().Success();
    EXPECT_EQ(left.m_moveDirection, 1) << "left of the ball: runs left";
    EXPECT_EQ(right.m_moveDirection, -1) << "right of the ball: runs right";
    EXPECT_EQ(left.m_moveSpeedMultiplier, 5);
    EXPECT_EQ(dead.m_currentState, MTENEMY_STATES::DIE);
    EXPECT_TRUE(gs().m_listEnemies.empty());
}

} // namespace
