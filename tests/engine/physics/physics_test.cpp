// SPDX-License-Identifier: MIT
// The 2D physics: resting and falling bodies, forces over one step, kinematic and frozen bodies,
// transform sync both ways, and contact events (including callbacks that tear the scene apart).
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/physics/collider_2d.h"
#include "engine/core/engine.h"
#include "engine/physics/rigid_body_2d.h"
#include "test_support.h"

using namespace engine;

namespace {

// The step counts and worked figures in these tests take this to be 0.02 s, so 50 steps are one
// second.
constexpr float kDt = Clock::kFixedDeltaTime;
// Gravity as a positive magnitude; expectations subtract it because y points up. It has to match
// the gravity the engine applies.
constexpr float kG = 9.81f;

/// Records the contact callbacks it gets as "trigger+:Other", "collision-:Other" (the other
/// collider's object), and can act inside them.
class ContactLog : public Behaviour {
public:
    std::vector<std::string> events;
    // The collisions themselves, for tests that look beyond the name. The pointers inside refer to
    // scene objects, so read them only while those objects exist.
    std::vector<Collision2D> enters;
    // Optional action run inside the callback, given this log and the collision. Left empty, the
    // log just records.
    std::function<void(ContactLog&, const Collision2D&)> onCollisionEnter;

    void OnTriggerEnter2D(Collider2D& other) override { events.push_back("trigger+:" + other.name()); }
    void OnTriggerExit2D(Collider2D& other) override { events.push_back("trigger-:" + other.name()); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        // Recording comes before the action, because the action may destroy this very object or
        // switch off its collider.
        events.push_back("collision+:" + c.gameObject->name());
        enters.push_back(c);
        if (onCollisionEnter) onCollisionEnter(*this, c);
    }
    void OnCollisionExit2D(const Collision2D& c) override {
        events.push_back("collision-:" + c.gameObject->name());
    }

    int Count(const std::string& event) const { return int(std::count(events.begin(), events.end(), event)); }
};

class PhysicsTest : public ::testing::Test {
protected:
    // Drives the physics world directly, exactly n fixed steps, without the time accumulation that
    // Simulate does.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.physics().Step(kDt);
    }
    // Runs whole engine frames, each one fixed step long. Used where a contact callback destroys
    // an object and the scene has to be seen without it afterwards.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kDt);
    }
    SceneObject& Create(const std::string& name, Vec2 at) {
        SceneObject& o = engine.scenes().CreateObject(name);
        o.transform().SetPosition(at);
        return o;
    }
    /// A static slab 20 wide and 1 high (a unit box scaled), its top at y = at.y + 0.5.
    SceneObject& Ground(Vec2 at = {0, 0}) {
        SceneObject& o = Create("Ground", at);
        o.transform().SetLocalScale({20, 1, 1});
        o.AddComponent<BoxCollider2D>();
        return o;
    }
    // The size goes to the collider and the object's scale stays 1, unlike Ground, which scales a
    // unit box. Returns the body; its object() leads to the rest.
    RigidBody2D& Box(const std::string& name, Vec2 at, Vec2 size = {1, 1}) {
        SceneObject& o = Create(name, at);
        auto& body = o.AddComponent<RigidBody2D>();
        o.AddComponent<BoxCollider2D>().SetSize(size);
        return body;
    }
    RigidBody2D& Ball(const std::string& name, Vec2 at, float radius = 0.25f) {
        SceneObject& o = Create(name, at);
        auto& body = o.AddComponent<RigidBody2D>();
        o.AddComponent<CircleCollider2D>().SetRadius(radius);
        return body;
    }

    // GoogleTest builds a new fixture for each test, so each starts with an empty scene and a step
    // count of 0.
    Engine engine{testing_support::QuietConfig()};
};

TEST_F(PhysicsTest, DroppedBoxComesToRestOnTheGroundAndWritesItsPoseBack) {
    Ground();
    RigidBody2D& box = Box("Box", {0, 4});
    // Repeats x and y and adds a depth. The physics is 2D, so writing the pose back must leave z
    // at 2.
    box.transform().SetPosition({0, 4, 2}); // z is the object's own business
    // Three seconds. The box has 3 units to fall, which takes about 0.8 s, and the rest is time to
    // settle.
    Steps(150);

    EXPECT_EQ(engine.physics().stepCount(), 150);
    // Half a unit above the ground's top, less Box2D's contact slop.
    EXPECT_NEAR(box.position().y, 1.0f, 0.03f);
    EXPECT_NEAR(box.position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(box.velocity().magnitude(), 0.0f, 1e-3f);
    const Vec3 p = box.transform().position();
    EXPECT_FLOAT_EQ(p.x, box.position().x);
    EXPECT_FLOAT_EQ(p.y, box.position().y);
    EXPECT_FLOAT_EQ(p.z, 2.0f);
    // A tiny clockwise tilt may be reported as 359.999 degrees; taking the smaller of the angle
    // and its complement turns that into 0.001.
    EXPECT_NEAR(std::min(box.transform().eulerZ(), 360 - box.transform().eulerZ()), 0.0f, 0.01f);
}

TEST_F(PhysicsTest, KinematicBodyIsHeldInPlace) {
    RigidBody2D& body = Box("Lift", {0, 5});
    // Gives the body linear and angular speed first, so that the zeros expected after SetKinematic
    // show that it cleared them.
    body.SetVelocity({3, 1});
    body.SetAngularVelocity(90);
    Steps(1);
    const Vec2 held = body.position();

    body.SetKinematic(true);
    EXPECT_EQ(body.velocity(), Vec2(0, 0));
    EXPECT_EQ(body.angularVelocity(), 0.0f);
    // Forces given to a held body must be dropped, not saved up. If they were stored, the release
    // below would fling the body sideways and the check on x would fail.
    for (int i = 0; i < 50; ++i) {
        body.AddForce({100, 100});
        body.AddTorque(10);
        Steps(1);
    }
    EXPECT_EQ(body.position(), held);
    EXPECT_EQ(body.velocity(), Vec2(0, 0));

    // Released, it falls from where it was held.
    body.SetKinematic(false);
    // Ten steps of free fall cover about 0.22 units, comfortably past the 0.1 asked for.
    Steps(10);
    EXPECT_LT(body.position().y, held.y - 0.1f);
    EXPECT_NEAR(body.position().x, held.x, 1e-5f);
}

// Mass 2 on a 3x3 box (Box2D's density 1 would make it 9): the explicit mass must be the one used.
struct ForceCase {
    const char* name;
    // When set, the velocity is changed before and after AddForce. The pending force must survive
    // this, so both cases expect the same result.
    bool resetVelocityAfterForce;
};
// Found by GoogleTest through argument-dependent lookup, so a failing case is reported by name and
// not as raw bytes.
void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.name; }


class ForceStepTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceStepTest, ForceActsOverExactlyOneStep) {
    RigidBody2D& body = Box("Crate", {0, 50}, {3, 3});
    body.SetMass(2);
    if (GetParam().resetVelocityAfterForce) body.SetVelocity({5, 5});
    body.AddForce({10, 0});
    if (GetParam().resetVelocityAfterForce) body.SetVelocity({0, 0});

    Steps(1);
    // 10 * 0.02 / 2 = 0.1. With the mass of 9 that the box's area would give, it would be about
    // 0.022.
    EXPECT_NEAR(body.velocity().x, 10 * kDt / 2, 1e-6f);
    EXPECT_NEAR(body.velocity().y, -kG * kDt, 1e-5f);
    Steps(1);
    // Still 0.1 after the second step, so the force was used up by the first. Gravity, in
    // contrast, keeps adding up: 0.196 and then 0.392 downwards.
    EXPECT_NEAR(body.velocity().x, 10 * kDt / 2, 1e-6f);
    EXPECT_NEAR(body.velocity().y, -2 * kG * kDt, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Physics, ForceStepTest,
                         ::testing::Values(ForceCase{"FromRest", false},
                                           ForceCase{"VelocityResetAfter", true}),
                         [](const auto& param) { return std::string(param.param.name); });

// A 2x1 box of 3 kg: inertia 3 * (2^2 + 1^2) / 12 = 1.25, so a torque of 5 over one step gives
// 5 * 0.02 / 1.25 = 0.08 rad/s.
struct TorqueCase {
    const char* name;
    bool freeze;
    // Expected turning speed after the torque: 0.08 rad/s is about 4.58 degrees per second, and 0
    // when rotation is frozen.
    float degreesPerSecond;
};
void PrintTo(const TorqueCase& c, std::ostream* os) { *os << c.name; }


class TorqueStepTest : public PhysicsTest, public ::testing::WithParamInterface<TorqueCase> {};

TEST_P(TorqueStepTest, TorqueActsOverOneStepInDegreesPerSecond) {
    RigidBody2D& body = Box("Plank", {0, 0}, {2, 1});
    body.SetMass(3);
    body.SetGravityScale(0);
    // Drag would slow the rotation between the two steps, and the second check expects the speed
    // of the first unchanged.
    body.SetAngularDrag(0);
    body.SetFreezeRotation(GetParam().freeze);
    body.AddTorque(5);

    Steps(1);
    EXPECT_NEAR(body.angularVelocity(), GetParam().degreesPerSecond, 1e-3f);
    Steps(1);
    EXPECT_NEAR(body.angularVelocity(), GetParam().degreesPerSecond, 1e-3f);
    // Two steps at a constant 4.58 degrees per second turn the plank by about 0.18 degrees. The
    // angle is read from the transform, so this also covers the write-back.
    EXPECT_NEAR(body.transform().eulerZ(), GetParam().degreesPerSecond * 2 * kDt, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Physics, TorqueStepTest,
                         ::testing::Values(TorqueCase{"Free", false, 0.08f * kRad2Deg},
                                           TorqueCase{"FrozenRotation", true, 0.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PhysicsTest, WithoutGravityABodyCoastsStraightAndTurnsInDegreesPerSecond) {
    RigidBody2D& body = Ball("Puck", {0, 0});
    body.SetGravityScale(0);
    body.SetAngularDrag(0);
    body.SetVelocity({1, 0});
    body.SetAngularVelocity(90);
    Steps(50); // one second

    EXPECT_NEAR(body.position().x, 1.0f, 1e-4f);
    EXPECT_EQ(body.position().y, 0.0f);
    // Exact equality holds because nothing acts on the puck: gravity is off, and no linear drag is
    // expected by default.
    EXPECT_EQ(body.velocity(), Vec2(1, 0));
    EXPECT_NEAR(body.transform().eulerZ(), 90.0f, 0.01f);
}

// The pose written back takes its rotation from Box2D's sine and cosine: it has to be the rotation of the
// body's angle, with the quaternion's sign the angle's turn count gives, whichever way and however far the
// body spins.
TEST_F(PhysicsTest, ASpinningBodysRotationIsItsAngleTurnAfterTurn) {
    for (float spin : {1000.0f, -1000.0f, 37.0f}) {
        SCOPED_TRACE(spin);
        RigidBody2D& body = Ball("Spinner", {0, 0});
        body.SetGravityScale(0);
        body.SetAngularDrag(0);
        body.SetAngularVelocity(spin);
        for (int i = 0; i < 150; ++i) { // 1000 degrees a second: over four turns
            Steps(1);
            const Quat want = Quat::FromEulerZ(body.rotation());
            const Quat got = body.transform().localRotation();
            ASSERT_NEAR(got.z, want.z, 1e-5f) << "after " << i + 1 << " steps, at " << body.rotation();
            ASSERT_NEAR(got.w, want.w, 1e-5f) << "after " << i + 1 << " steps, at " << body.rotation();
            ASSERT_EQ(got.x, 0.0f);
            ASSERT_EQ(got.y, 0.0f);
        }
        engine.scenes().Destroy(&body.object());
        engine.scenes().Sweep();
    }
}

TEST_F(PhysicsTest, ObjectPassingThroughATriggerEntersAndExitsOnce) {
    SceneObject& gate = Create("Gate", {0, 0});
    auto& sensor = gate.AddComponent<BoxCollider2D>();
    sensor.SetSize({2, 0.5f});
    sensor.SetTrigger(true);
    auto& gateLog = gate.AddComponent<ContactLog>();

    // The body sits on the parent, its collider on a child: both objects hear of the contact.
    SceneObject& ball = Create("Ball", {0, 2});
    auto& body = ball.AddComponent<RigidBody2D>();
    auto& ballLog = ball.AddComponent<ContactLog>();
    auto& asleep = ball.AddComponent<ContactLog>();
    // A disabled behaviour on the same object must hear nothing, although its enabled twin does.
    asleep.SetEnabled(false);
    SceneObject& shell = engine.scenes().CreateObject("Shell", &ball);
    auto& shellCollider = shell.AddComponent<CircleCollider2D>();
    shellCollider.SetRadius(0.25f);
    auto& shellLog = shell.AddComponent<ContactLog>();
    EXPECT_EQ(shellCollider.attachedRigidbody(), &body);

    // The ball overlaps the gate while its centre is between 0.5 and -0.5, that is after falling
    // 1.5 to 2.5 units. It is out after about 0.7 s, well within these two seconds.
    Steps(100);

    using Events = std::vector<std::string>;
    // The gate is told of the object that carries the collider, Shell, and not of Ball, which
    // carries the body.
    EXPECT_EQ(gateLog.events, (Events{"trigger+:Shell", "trigger-:Shell"}));
    EXPECT_EQ(shellLog.events, (Events{"trigger+:Gate", "trigger-:Gate"}));
    // The parent hears the same events as the child, once each, because it owns the body the
    // collider is attached to.
    EXPECT_EQ(ballLog.events, (Events{"trigger+:Gate", "trigger-:Gate"}));
    EXPECT_TRUE(asleep.events.empty());
    // A trigger pushes nothing: the ball fell freely for two seconds.
    EXPECT_NEAR(body.velocity().y, -kG * 100 * kDt, 1e-3f);
}

TEST_F(PhysicsTest, CollisionTellsEachSideAboutTheOther) {
    SceneObject& ground = Ground();
    ground.SetTag("Ground");
    auto& groundLog = ground.AddComponent<ContactLog>();
    RigidBody2D& ball = Ball("Ball", {0, 2});
    ball.object().SetTag("Player");
    auto& ballLog = ball.object().AddComponent<ContactLog>();
    Steps(60);

    // Must be exactly one: the ball lands after about 0.5 s and stays in contact for the rest of
    // the 60 steps without a second enter. It also guards the index below.
    ASSERT_EQ(ballLog.enters.size(), 1u);
    const Collision2D& hit = ballLog.enters[0];
    EXPECT_EQ(hit.gameObject->tag(), "Ground");
    // Seen from the receiver: `collider` is the other side's and `otherCollider` is its own.
    EXPECT_EQ(hit.collider, ground.GetComponent<Collider2D>());
    EXPECT_EQ(hit.otherCollider, ball.GetComponent<Collider2D>());
    EXPECT_EQ(hit.rigidbody, nullptr);        // the ground has no body of its own
    EXPECT_LT(hit.relativeVelocity.y, -4.0f); // fell 1.25 m: about 4.9 m/s down onto it
    EXPECT_NEAR(hit.point.y, 0.5f, 0.05f);

    ASSERT_EQ(groundLog.enters.size(), 1u);
    EXPECT_EQ(groundLog.enters[0].gameObject->tag(), "Player");
    EXPECT_EQ(groundLog.enters[0].rigidbody, &ball);
    // Each side gets the velocity from its own point of view, so the two values are opposite.
    EXPECT_NEAR(groundLog.enters[0].relativeVelocity.y, -hit.relativeVelocity.y, 1e-5f);

    // Lifted away: both sides hear the contact end.
    ball.transform().SetPosition({0, 5});
    Steps(2);
    EXPECT_EQ(ballLog.Count("collision-:Ground"), 1);
    EXPECT_EQ(groundLog.Count("collision-:Ball"), 1);
}

TEST_F(PhysicsTest, BouncinessDecidesTheRebound) {
    struct Case {
        float bounciness;
        float minPeak, maxPeak;
    };
    for (const Case& c : {Case{0.0f, -1.0f, 0.8f}, Case{0.9f, 3.0f, 5.0f}}) {
        // An engine per case, so that one case's ground and ball are not in the next one's world.
        Engine fresh{testing_support::QuietConfig()};
        SceneObject& ground = fresh.scenes().CreateObject("Ground");
        ground.transform().SetLocalScale({20, 1, 1});
        ground.AddComponent<BoxCollider2D>();
        SceneObject& ball = fresh.scenes().CreateObject("Ball");
        ball.transform().SetPosition({0, 5});
        auto& body = ball.AddComponent<RigidBody2D>();
        auto& collider = ball.AddComponent<CircleCollider2D>();
        collider.SetRadius(0.25f);
        collider.SetBounciness(c.bounciness);
        float peak = -100;
        // Keeps the drop itself out of the peak; otherwise the starting height of 5 would win in
        // both cases.
        bool landed = false;
        for (int i = 0; i < 200; ++i) {
            fresh.physics().Step(kDt);
            // At rest the centre is at 0.5 + 0.25 = 0.75, so below 0.8 the ball has arrived. With
            // bounciness 0.9 it leaves at 0.9 of its speed and regains 0.81 of the 4.25 units
            // fallen, peaking near 4.2, inside the 3 to 5 allowed.
            landed = landed || body.position().y < 0.8f; // touching the ground (top at 0.5)
            if (landed) peak = std::max(peak, body.position().y);
        }
        EXPECT_GT(peak, c.minPeak) << "bounciness " << c.bounciness;
        EXPECT_LT(peak, c.maxPeak) << "bounciness " << c.bounciness;
    }
}

TEST_F(PhysicsTest, CallbacksMayDestroyDisableAndHoldWhatTheyHit) {
    SceneObject& ground = Ground();
    // The ground outlives all three balls, so its log shows what the surviving side hears in each
    // case.
    auto& groundLog = ground.AddComponent<ContactLog>();

    // The three balls stand 5 units apart, too far to touch each other, and all are above the
    // ground, which spans x from -10 to 10.
    RigidBody2D& doomed = Ball("Doomed", {-5, 1});
    // Destroys the object whose callback is running, so the dispatcher must cope with a receiver
    // that goes away under it.
    doomed.object().AddComponent<ContactLog>().onCollisionEnter = [](ContactLog& self, const Collision2D&) {
        Objects::Destroy(&self.object());
    };
    RigidBody2D& ghost = Ball("Ghost", {0, 1});
    ghost.object().AddComponent<ContactLog>().onCollisionEnter = [](ContactLog& self, const Collision2D&) {
        self.GetComponent<Collider2D>()->SetEnabled(false);
    };
    RigidBody2D& held = Ball("Held", {5, 1});
    // Makes the body kinematic in the middle of the contact dispatch; the result must be a stop on
    // the spot, with no bounce and no sinking in.
    held.object().AddComponent<ContactLog>().onCollisionEnter = [](ContactLog& self, const Collision2D&) {
        self.GetComponent<RigidBody2D>()->SetKinematic(true);
    };

    Frames(60);

    EXPECT_EQ(engine.scenes().Find("Doomed"), nullptr);
    EXPECT_EQ(groundLog.Count("collision+:Doomed"), 1);
    EXPECT_EQ(groundLog.Count("collision-:Doomed"), 0); // its collider was gone by the next dispatch
    // Disabling a collider inside a callback ends its contact within the same dispatch.
    EXPECT_EQ(groundLog.Count("collision+:Ghost"), 1);
    EXPECT_EQ(groundLog.Count("collision-:Ghost"), 1);
    EXPECT_LT(ghost.position().y, -1.0f); // and it fell through
    // Held where it first touched, just above the ground.
    EXPECT_TRUE(held.isKinematic());
    EXPECT_NEAR(held.position().y, 0.75f, 0.05f);
    EXPECT_EQ(held.velocity(), Vec2(0, 0));
    // The events raised by the callbacks themselves, such as the ghost's exit, have been delivered
    // too and none is left queued.
    EXPECT_EQ(engine.physics().pendingEvents(), 0u);
}

TEST_F(PhysicsTest, MovingABodysTransformTeleportsItWithoutChangingItsVelocity) {
    RigidBody2D& ball = Ball("Ball", {0, 0});
    Steps(10);
    const Vec2 v0 = ball.velocity();
    // Ten steps of gravity give about -1.96. Without a clear speed beforehand, a teleport that
    // reset the velocity could go unnoticed.
    ASSERT_LT(v0.y, -1.0f);

    ball.transform().SetPosition({5, 10});
    ball.transform().SetLocalEulerZ(45);
    Steps(1);

    // The velocity it had plus one step of gravity. The step updates the velocity first and then
    // moves the body with the new value, which is why the expected height below uses vy and not
    // v0.y.
    const float vy = v0.y - kG * kDt;
    EXPECT_NEAR(ball.velocity().x, 0.0f, 1e-6f);
    EXPECT_NEAR(ball.velocity().y, vy, 1e-5f);
    EXPECT_NEAR(ball.position().x, 5.0f, 1e-6f);
    EXPECT_NEAR(ball.position().y, 10 + vy * kDt, 1e-5f);
    EXPECT_NEAR(ball.rotation(), 45.0f, 1e-3f);
}

TEST_F(PhysicsTest, StaticCollidersFollowTheirObjectMovedScaledOrDeactivated) {
    SceneObject& ground = Ground();
    // Moved after the collider was added. At its first place the slab reached only to x = 10, so a
    // ball at x = 30 can land only if the collider followed.
    ground.transform().SetPosition({30, 0});
    RigidBody2D& ball = Ball("Ball", {30, 3});
    Steps(150);
    EXPECT_NEAR(ball.position().y, 0.75f, 0.02f);
    // A sleeping body is skipped by Box2D until something wakes it. If changing the ground did not
    // do so, the ball would stay at its old height.
    ASSERT_FALSE(ball.body()->IsAwake()); // so what follows must wake it

    // Three times as high: the top is now at 1.5.
    ground.transform().SetLocalScale({20, 3, 1});
    // The taller slab now overlaps the resting ball, which must be pushed out to 1.5 + 0.25 =
    // 1.75.
    Steps(100);
    EXPECT_NEAR(ball.position().y, 1.75f, 0.02f);
    ASSERT_FALSE(ball.body()->IsAwake());

    ground.SetActive(false);
    // In 0.6 s of free fall the ball drops about 1.8 units, from 1.75 to just below 0. Left
    // asleep, it would hang in the air.
    Steps(30);
    EXPECT_LT(ball.position().y, 0.5f);
}

TEST_F(PhysicsTest, BodyJoinsTheWorldWithWhatWasSetBeforeAndKeepsItWhenItLeaves) {
    SceneObject& o = Create("Crate", {0, 0});
    // While the object is inactive there is no Box2D body, so the settings that follow are held by
    // the component until it joins the world.
    o.SetActive(false);
    auto& body = o.AddComponent<RigidBody2D>();
    o.AddComponent<BoxCollider2D>();
    body.SetGravityScale(0);
    body.SetVelocity({2, 0});
    EXPECT_EQ(body.body(), nullptr);

    o.SetActive(true);
    ASSERT_NE(body.body(), nullptr);
    EXPECT_EQ(body.velocity(), Vec2(2, 0));
    Steps(25);
    // 25 steps are half a second, and at 2 units per second that is 1 unit.
    EXPECT_NEAR(body.position().x, 1.0f, 1e-4f);

    o.SetActive(false);
    EXPECT_EQ(body.body(), nullptr);
    // The Box2D body is gone by now, so the velocity must have been copied back into the component
    // when it left.
    EXPECT_EQ(body.velocity(), Vec2(2, 0));
    EXPECT_NEAR(body.position().x, 1.0f, 1e-4f); // from the transform it wrote back
}

TEST_F(PhysicsTest, ForceAddedWhileBeingBuiltActsOnTheFirstStep) {
    RigidBody2D* body = nullptr;
    {
        // Components added inside the scope join the world only when it closes, so the mass and
        // the force are given while body() is still null.
        SceneManager::ConstructionScope scope(engine.scenes());
        SceneObject& o = engine.scenes().CreateObject("Crate");
        body = &o.AddComponent<RigidBody2D>();
        o.AddComponent<BoxCollider2D>();
        body->SetMass(4);
        body->AddForce({8, 0});
        EXPECT_EQ(body->body(), nullptr);
    }
    Steps(2);
    // 8 * 0.02 / 4 = 0.04. Two steps are run so that a force applied more than once would show as
    // 0.08.
    EXPECT_NEAR(body->velocity().x, 8 * kDt / 4, 1e-6f);
}

TEST_F(PhysicsTest, BodyAddedAfterItsColliderTakesItOverAndGivesItBack) {
    SceneObject& o = Create("Crate", {0, 5});
    auto& collider = o.AddComponent<BoxCollider2D>();
    EXPECT_EQ(collider.attachedRigidbody(), nullptr);
    Steps(5);
    EXPECT_EQ(o.transform().position().y, 5.0f); // static until it has a body

    // The collider already sits on a static body and has to move over to this new one, with no
    // call on the collider itself.
    auto& body = o.AddComponent<RigidBody2D>();
    EXPECT_EQ(collider.attachedRigidbody(), &body);
    Steps(5);
    EXPECT_LT(o.transform().position().y, 5.0f);

    // Disabling the body must not take the collider out of the world: it goes back to being
    // static.
    body.SetEnabled(false);
    EXPECT_EQ(collider.attachedRigidbody(), nullptr);
    // Stops the test on null, since the next line goes through the fixture.
    ASSERT_NE(collider.fixture(), nullptr); // still in the world, on a static body of its own
    EXPECT_EQ(collider.fixture()->GetBody()->GetType(), b2_staticBody);
}

struct SimulateCase {
    const char* name;
    // Lengths in seconds of successive frames, each passed to one Simulate call. Time too short
    // for a step carries over: two frames of 0.01 s make one step of 0.02 s.
    std::vector<float> frames;
    int steps;
};
void PrintTo(const SimulateCase& c, std::ostream* os) { *os << c.name; }


class SimulateTest : public PhysicsTest, public ::testing::WithParamInterface<SimulateCase> {};

TEST_P(SimulateTest, RunsTheFixedStepsThatAreDue) {
    for (float dt : GetParam().frames) engine.physics().Simulate(dt);
    EXPECT_EQ(engine.physics().stepCount(), GetParam().steps);
}

// Six frames at 60 Hz are 0.1 s, or 5 steps. The one-second hitch would need 50 steps but is cut
// to the cap, and the 0.01 s frame after it adds none, which shows that the backlog was dropped.
// Zero and negative times run nothing.
INSTANTIATE_TEST_SUITE_P(Physics, SimulateTest,
                         ::testing::Values(SimulateCase{"HalfStepsAddUp", {0.01f, 0.01f}, 1},
                                           SimulateCase{"OneStepPerFrame", {kDt, kDt, kDt}, 3},
                                           SimulateCase{"SixtyHertzFrames", std::vector<float>(6, 1.0f / 60),
                                                        5},
                                           SimulateCase{"PausedOrNegative", {0.0f, -1.0f, 0.0f}, 0},
                                           SimulateCase{"HitchIsCappedAndItsBacklogDropped",
                                                        {1.0f, 0.01f},
                                                        PhysicsWorld::kMaxStepsPerFrame}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace

namespace {

TEST_F(PhysicsTest, ASharedNegativeGroupPassesThroughItselfOnly) {
    // Two boxes sliding into each other, in the same negative group or not, and a wall for both.
    for (int group : {0, -1}) {
        SCOPED_TRACE(group);
        Engine fresh{testing_support::QuietConfig()};
        auto make = [&](const char* name, float x, float vx) -> RigidBody2D& {
            SceneObject& o = fresh.scenes().CreateObject(name);
            o.transform().SetPosition({x, 0, 0});
            auto& body = o.AddComponent<RigidBody2D>();
            body.SetGravityScale(0);
            body.SetVelocity({vx, 0});
            o.AddComponent<BoxCollider2D>().SetCollisionGroup(group);
            return body;
        };
        // The boxes start 4 units apart and close in at 8 units per second, so they meet after 3/8
        // s, when 3 units of gap are used up.
        RigidBody2D& a = make("A", -2, 4);
        RigidBody2D& b = make("B", 2, -4);
        SceneObject& wall = fresh.scenes().CreateObject("Wall");
        wall.transform().SetPosition({6, 0, 0});
        wall.AddComponent<BoxCollider2D>().SetCollisionGroup(-1);
        // If the group of -1 stuck, the wall would let the boxes of the -1 case through. Group 0
        // has to replace it on the fixture that already exists.
        wall.GetComponent<BoxCollider2D>()->SetCollisionGroup(0); // changed once in the world: still solid
        // In 1.8 s an unhindered A would go from -2 to 5.2. The wall's near face is at 5.5, so A's
        // centre stops at about 5.0; the limit of 5.1 lies between the two.
        for (int i = 0; i < 90; ++i) fresh.physics().Step(kDt);
        if (group == 0) {
            EXPECT_LT(a.position().x, b.position().x) << "they met and stopped each other";
        } else {
            EXPECT_GT(a.position().x, b.position().x) << "they passed through";
            EXPECT_LT(a.position().x, 5.1f) << "the wall still stops them";
        }
    }
}

} // namespace

namespace {

// A change made by game code between two steps, with a ball falling (so each step has just written its
// pose back), reaches the world in the next step however it was made.
struct BetweenStepsCase {
    const char* name;
    /// Makes the change; `hold` is a plain object holding the static post, `ball` the falling body,
    /// `arm` a collider on a child object of the ball.
    void (*change)(SceneObject& hold, SceneObject& ball, SceneObject& arm);
    // Run after a single step. Both members are plain function pointers, so the lambdas given for
    // them cannot capture and must work from their arguments.
    void (*check)(const SceneObject& hold, const SceneObject& post, const RigidBody2D& ball, const SceneObject& arm);
};
void PrintTo(const BetweenStepsCase& c, std::ostream* os) { *os << c.name; }

class BetweenStepsTest : public PhysicsTest, public ::testing::WithParamInterface<BetweenStepsCase> {};

TEST_P(BetweenStepsTest, TheNextStepSeesTheChange) {
    SceneObject& hold = Create("Hold", {10, 0});
    // A child with no offset of its own, so moving Hold moves the post without a call on the
    // post's transform.
    SceneObject& post = engine.scenes().CreateObject("Post", &hold);
    post.AddComponent<BoxCollider2D>();
    RigidBody2D& ball = Ball("Ball", {0, 20});
    // A collider without its own body, one unit to the right of the ball; it belongs to the ball's
    // body and moves and turns with it.
    SceneObject& arm = engine.scenes().CreateObject("Arm", &ball.object());
    arm.transform().SetLocalPosition({1, 0, 0});
    arm.AddComponent<BoxCollider2D>().SetSize({0.5f, 0.5f});
    Steps(5);
    // Makes sure the ball is awake and moving, so the steps really have been writing its pose to
    // the transform before the change is made.
    ASSERT_LT(ball.velocity().y, -0.5f);

    GetParam().change(hold, ball.object(), arm);
    Steps(1);
    GetParam().check(hold, post, ball, arm);
}

// Reads the centre from Box2D and not from the transform, so the checks show what the world knows.
// The centroid is in the body's coordinates and GetWorldPoint converts it. The object must have a
// box collider that is in the world; the cast relies on its shape being a polygon.
b2Vec2 FixtureCentre(const SceneObject& o) {
    const b2Fixture* f = o.GetComponent<BoxCollider2D>()->fixture();
    const auto* box = static_cast<const b2PolygonShape*>(f->GetShape());
    return f->GetBody()->GetWorldPoint(box->m_centroid);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, BetweenStepsTest,
    ::testing::Values(
        BetweenStepsCase{"StaticColliderCarriedByItsParent",
                         [](SceneObject& hold, SceneObject&, SceneObject&) {
                             hold.transform().SetPosition({-4, 3});
                         },
                         [](const SceneObject&, const SceneObject& post, const RigidBody2D&, const SceneObject&) {
                             EXPECT_NEAR(FixtureCentre(post).x, -4, 1e-5f);
                             EXPECT_NEAR(FixtureCentre(post).y, 3, 1e-5f);
                         }},
        BetweenStepsCase{"FallingBodyOnlyTurned",
                         [](SceneObject&, SceneObject& ball, SceneObject&) { ball.transform().SetLocalEulerZ(90); },
                         [](const SceneObject&, const SceneObject&, const RigidBody2D& ball, const SceneObject& arm) {
                             // A change of angle alone, with the position untouched, must count as
                             // a move of the body.
                             EXPECT_NEAR(ball.rotation(), 90, 1e-3f);
                             // The arm turned with it: now above the ball's centre.
                             EXPECT_NEAR(FixtureCentre(arm).x - ball.position().x, 0, 1e-4f);
                             // Turning by 90 degrees takes the arm's offset from (1, 0) to (0, 1).
                             EXPECT_NEAR(FixtureCentre(arm).y - ball.position().y, 1, 1e-4f);
                         }},
        BetweenStepsCase{"ChildColliderMovedOnTheBody",
                         [](SceneObject&, SceneObject&, SceneObject& arm) {
                             arm.transform().SetLocalPosition({-2, 0, 0});
                         },
                         [](const SceneObject&, const SceneObject&, const RigidBody2D& ball, const SceneObject& arm) {
                             // Measured from the ball, because the ball has fallen a little
                             // further in the same step.
                             EXPECT_NEAR(FixtureCentre(arm).x - ball.position().x, -2, 1e-4f);
                         }},
        BetweenStepsCase{"FallingBodySetToThePoseItHas",
                         [](SceneObject&, SceneObject& ball, SceneObject&) {
                             // Both setters are called with the values already there. The next
                             // step must not take these writes for a move that disturbs the fall.
                             ball.transform().SetPosition(ball.transform().position());
                             ball.transform().SetRotation(ball.transform().rotation());
                         },
                         [](const SceneObject&, const SceneObject&, const RigidBody2D& ball, const SceneObject&) {
                             // Not a teleport: six steps of free fall from rest, to the last bit of rounding.
                             EXPECT_NEAR(ball.velocity().y, -6 * kG * kDt, 1e-5f);
                             EXPECT_TRUE(ball.body()->IsAwake());
                         }}),
    [](const ::testing::TestParamInfo<BetweenStepsCase>& param) { return std::string(param.param.name); });

} // namespace

namespace {

// A caller may push what code moved before the step does (to read the Box2D world first): the step then
// finds nothing left to push, and the world goes on exactly as it would have.
struct PushedPose {
    Vec2 position, velocity;
    float rotation, angularVelocity;
    Vec2 post;
};

PushedPose TeleportAndSettle(bool pushEarly) {
    Engine engine{testing_support::QuietConfig()};
    SceneObject& ground = engine.scenes().CreateObject("Ground");
    ground.transform().SetLocalScale({20, 1, 1});
    ground.AddComponent<BoxCollider2D>();
    SceneObject& post = engine.scenes().CreateObject("Post");
    post.transform().SetPosition({4, 1});
    post.AddComponent<BoxCollider2D>();
    SceneObject& can = engine.scenes().CreateObject("Can");
    can.transform().SetPosition({-3, 6});
    auto& body = can.AddComponent<RigidBody2D>();
    can.AddComponent<BoxCollider2D>().SetSize({0.5f, 1});
    body.SetAngularVelocity(200);
    for (int i = 0; i < 40; ++i) engine.physics().Step(kDt);

    // Put back and turned, the post moved next to where it lands: as a try is set up.
    can.transform().SetPosition({1, 3});
    can.transform().SetLocalEulerZ(30);
    post.transform().SetPosition({1.6f, 1});
    if (pushEarly) {
        engine.physics().PushMovedTransforms();
        EXPECT_EQ(body.body()->GetPosition(), b2Vec2(1, 3)); // the world already has it
    }
    for (int i = 0; i < 60; ++i) engine.physics().Step(kDt);
    const b2Body* p = post.GetComponent<BoxCollider2D>()->fixture()->GetBody();
    return {body.position(), body.velocity(), body.rotation(), body.angularVelocity(),
            {p->GetPosition().x, p->GetPosition().y}};
}

TEST(PhysicsPushTest, PushingMovedTransformsBeforeTheStepChangesNothingItDoes) {
    const PushedPose early = TeleportAndSettle(true), inStep = TeleportAndSettle(false);
    // To the bit: the same calls reached Box2D in the same order.
    EXPECT_EQ(early.position, inStep.position);
    EXPECT_EQ(early.velocity, inStep.velocity);
    EXPECT_EQ(early.rotation, inStep.rotation);
    EXPECT_EQ(early.angularVelocity, inStep.angularVelocity);
    EXPECT_EQ(early.post, inStep.post);
    EXPECT_NEAR(inStep.post.x, 1.6f, 1e-6f);
    EXPECT_LT(inStep.position.y, 2.5f); // it fell after the teleport
}

} // namespace
