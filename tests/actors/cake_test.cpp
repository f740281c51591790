// SPDX-License-Identifier: MIT
// The cake stops where it first touches.
#include "actor_fixture.h"

#include "actors/cake.h"

namespace {

// Drops a cake from y 3 onto a table and watches its body turn kinematic on contact. After that it
// must hold its position exactly.
class CakeTest : public testing_support::ActorFixture {};

TEST_F(CakeTest, FreezesOnFirstTouch) {
    engine::SceneObject& table = Tagged("Untagged", {0, 0, 0});
    table.AddComponent<engine::BoxCollider2D>().SetSize({4, 0.2f});
    engine::SceneObject& cake = engine.scenes().CreateObject("Cake", stage);
    cake.transform().SetLocalPosition({0, 3, 0});
    auto& body = cake.AddComponent<engine::RigidBody2D>();
    cake.AddComponent<engine::BoxCollider2D>().SetSize({0.6f, 0.4f});
    cake.AddComponent<game::Cake>();
    Frame(30);
    // This rules out a cake that is frozen from the start, which would also pass the later checks.
    EXPECT_FALSE(body.isKinematic()) << "still falling";
    for (int i = 0; i < 120 && !body.isKinematic(); ++i) Frame();
    EXPECT_TRUE(body.isKinematic());
    const engine::Vec3 at = cake.transform().position();
    Frame(30);
    EXPECT_EQ(cake.transform().position(), at);
    // The table's top at 0.1 plus half the cake's height, 0.2, gives 0.3; the tolerance allows for
    // the depth reached in one physics step.
    EXPECT_NEAR(cake.transform().localPosition().y, 0.3f, 0.15f) << "where it touched the table";
}

} // namespace
