// SPDX-License-Identifier: MIT
// The ball collides only while falling, curves when asked, and a fail surface under it is a miss.
#include "actor_fixture.h"

#include "actors/ball.h"
#include "engine/core/clock.h"

namespace {

// Throws a ball built by MakeBall, with a body and a circle collider of radius 0.3, and watches it
// frame by frame. The tests set its velocity by hand, then read the collider's state, the scene's
// miss display or the sideways speed.
class BallTest : public testing_support::ActorFixture {
protected:
    game::Ball& MakeBall(engine::Vec3 at) {
        engine::SceneObject& o = engine.scenes().CreateObject("Ball", stage);
        o.transform().SetLocalPosition(at);
        o.AddComponent<engine::RigidBody2D>();
        o.AddComponent<engine::CircleCollider2D>().SetRadius(0.3f);
        return o.AddComponent<game::Ball>();
    }
};

struct MotionCase {
    const char* name;
    float vy;
    bool collides;
};
// GoogleTest finds this by argument lookup and prints the case name in failures instead of raw
// bytes.
void PrintTo(const MotionCase& c, std::ostream* os) { *os << c.name; }

class BallMotion : public BallTest, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(BallMotion, CollidesOnlyWhileFalling) {
    game::Ball& ball = MakeBall({0, 0, 0});
    auto* body = ball.object().GetComponent<engine::RigidBody2D>();
    // Gravity is off so that the vertical speed under test is still the case's value when the ball
    // looks at it.
    body->SetGravityScale(0);
    body->SetVelocity({0, GetParam().vy});
    Frame();
    EXPECT_EQ(ball.object().GetComponent<engine::CircleCollider2D>()->enabled(), GetParam().collides);
}

// Zero is the boundary: a ball that hangs still does not collide.
INSTANTIATE_TEST_SUITE_P(Velocities, BallMotion,
                         ::testing::Values(MotionCase{"rising", 3, false}, MotionCase{"still", 0, false},
                                           MotionCase{"falling", -3, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(BallTest, ThrownUpThroughAFailSurfaceItMissesOnlyOnTheWayDown) {
    engine::SceneObject& shelf = Tagged("Die", {0, 2, 0});
    engine::BoxCollider2D& box = shelf.AddComponent<engine::BoxCollider2D>();
    box.SetSize({4, 0.2f});
    game::Ball& ball = MakeBall({0, 0, 0});
    ball.object().GetComponent<engine::RigidBody2D>()->SetVelocity({0, 9});
    bool aboveShelf = false;
    for (int i = 0; i < 50 && !aboveShelf; ++i) {
        Frame();
        // The shelf's top is at 2.1 and the radius is 0.3, so at 2.5 the ball has fully cleared it
        // and can land from above.
        aboveShelf = ball.transform().localPosition().y > 2.5f;
        EXPECT_FALSE(MissShown()) << "rising through it";
    }
    ASSERT_TRUE(aboveShelf);
    for (int i = 0; i < 120 && !MissShown(); ++i) Frame();
    EXPECT_TRUE(MissShown()) << "landing on it";
}

TEST_F(BallTest, CurveAddsAForceTowardsPlusXUntilReset) {
    game::Ball& ball = MakeBall({0, 0, 0});
    auto* body = ball.object().GetComponent<engine::RigidBody2D>();
    body->SetGravityScale(0);
    // These frames show that there is no sideways drift before Curve, so the later speed comes
    // from it.
    Frame(5);
    EXPECT_EQ(body->velocity().x, 0);
    ball.Curve();
    Frame(5);
    EXPECT_GT(body->velocity().x, 0);
    ball.Reset();
    Frame(2); // the last frame's force acts over the next step
    const float vx = body->velocity().x;
    Frame(5);
    // Reset ends the force but keeps the speed already gained, hence a comparison with vx and not
    // with zero.
    EXPECT_FLOAT_EQ(body->velocity().x, vx);
}

} // namespace
