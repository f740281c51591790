// SPDX-License-Identifier: MIT
// The object pool: strict rotation, take-over of copies in use, resets, re-registration and failures.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/physics/rigid_body_2d.h"
#include "framework/z_object_mgr.h"
#include "test_support.h"

namespace {

// Runs the object pool against a real engine that knows two prefabs, with a fresh engine for each
// test. Tests fill the pool with AddNewObject, take copies out through the Spawn and ChangeParent
// calls, and then compare the result with containers() and cursor(). The copies are scene objects,
// so destruction takes effect when the engine runs a frame. The engine has to exist before
// Instance() is called, which holds because the constructor body runs after the members are built.
class ObjectPoolTest : public ::testing::Test {
protected:
    ObjectPoolTest() {
        // The builder adds a rigid body so that the rotation test has a velocity to check after a
        // take-over.
        engine.resources().RegisterPrefab("Prefabs/Platform", {"Platform", [](engine::SceneObject& root) {
                                                                  root.AddComponent<engine::RigidBody2D>();
                                                              }});
        // This prefab sits one folder deeper, which lets a test pass the folder apart from the
        // name.
        engine.resources().RegisterPrefab("Prefabs/deep/Drop", {"Drop", nullptr});
        pool = game::ZObjectMgr::Instance();
    }
    engine::Engine engine{testing_support::QuietConfig()};
    game::ZObjectMgr* pool;
};

TEST_F(ObjectPoolTest, HandsOutInStrictRotationEvenWhileInUse) {
    pool->AddNewObject("Platform", 3, "");
    const auto& copies = pool->containers().at("Platform");
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[0]->name(), "Platform(Clone)0");
    EXPECT_EQ(copies[2]->name(), "Platform(Clone)2");
    for (const auto& c : copies) EXPECT_FALSE(c->activeSelf());
    const engine::SceneObject* order[5];
    // Nothing is given back between calls. With three copies, calls 0 to 2 take copies 0 to 2, and
    // calls 3 and 4 get copies 0 and 1 again.
    for (int i = 0; i < 5; ++i) order[i] = &pool->Spawn2D("Platform", {float(i), 2});
    EXPECT_EQ(order[3], order[0]);
    EXPECT_EQ(order[4], order[1]);
    // Still active, the oldest hand-out is simply taken over: moved and stopped.
    auto* body = order[0]->GetComponent<engine::RigidBody2D>();
    // A non-zero velocity is set first, as the zero expected at the end would otherwise prove
    // nothing.
    body->SetVelocity({3, 3});
    engine::SceneObject& again = pool->Spawn2D("Platform", {9, 8});
    // This is the sixth hand-out, and 5 % 3 = 2, so it must be the last copy. The seventh then
    // comes back to copy 0, the one given a velocity.
    EXPECT_EQ(&again, copies[2].get());
    engine::SceneObject& taken = pool->Spawn2D("Platform", {7, 6});
    EXPECT_EQ(&taken, order[0]);
    EXPECT_TRUE(taken.activeSelf());
    EXPECT_EQ(taken.transform().localPosition(), engine::Vec3(7, 6, 0));
    EXPECT_EQ(body->velocity(), engine::Vec2(0, 0));
}

TEST_F(ObjectPoolTest, ResetKeepsTheRotationAndRegisteringAgainAppends) {
    pool->AddNewObject("Platform", 3, "");
    pool->Spawn2D("Platform", {});
    pool->Spawn2D("Platform", {});
    pool->ResetAll();
    for (const auto& c : pool->containers().at("Platform")) EXPECT_FALSE(c->activeSelf());
    // The two hand-outs before the reset used copies 0 and 1. Getting copy 2 here shows that
    // ResetAll deactivates the copies without rewinding the cursor.
    EXPECT_EQ(&pool->Spawn2D("Platform", {}), pool->containers().at("Platform")[2].get());
    pool->AddNewObject("Platform", 2, "");
    const auto& copies = pool->containers().at("Platform");
    ASSERT_EQ(copies.size(), 5u);
    EXPECT_EQ(copies[3]->name(), "Platform(Clone)0") << "suffixes start again, so names can repeat";
    // Three hand-outs from three copies leave the cursor at 3, one past the last index, so the
    // wrap had not yet been applied when the two new copies arrived.
    EXPECT_EQ(pool->cursor("Platform"), 3) << "the cursor is untouched";
}

TEST_F(ObjectPoolTest, FoldersParentsAndThe3DForm) {
    auto& holder = engine.scenes().CreateObject("Droppings");
    // The holder stands away from the origin so that world and local positions differ. A copy at
    // world zero under it was not shifted by being parented.
    holder.transform().SetPosition({5, 5, 0});
    pool->AddNewObject("Drop", "deep/", 2, "Droppings", nullptr);
    const auto& copies = pool->containers().at("Drop");
    ASSERT_EQ(copies.size(), 2u) << "loaded from Prefabs/deep/Drop, keyed by the bare name";
    EXPECT_EQ(copies[0]->parent(), &holder);
    EXPECT_EQ(copies[0]->transform().position(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(pool->Spawn3D("Drop", {1, 2, 3}).transform().localPosition(), engine::Vec3(1, 2, 3));
    EXPECT_EQ(pool->Spawn2D("Drop", {1, 2}).transform().localPosition(), engine::Vec3(1, 2, 0));
    // The parent form with isEnabled false hands out without moving or activating.
    auto& other = engine.scenes().CreateObject("Other");
    engine::SceneObject& c = pool->ChangeParent("Drop", &other, false);
    EXPECT_EQ(c.parent(), &other);
    // With two copies, the third hand-out starts again at copy 0 and leaves the cursor at 1.
    // ChangeParent therefore moves the same cursor as the Spawn calls.
    EXPECT_EQ(pool->cursor("Drop"), 1);
    // This takes copy 1, which the 2D spawn left at (1, 2, 0), so the zero position below is a
    // real change. The parent is given by name this time.
    engine::SceneObject& d = pool->ChangeParent("Drop", "Droppings", true);
    EXPECT_TRUE(d.activeSelf());
    EXPECT_EQ(d.transform().localPosition(), engine::Vec3(0, 0, 0));
}

TEST_F(ObjectPoolTest, AParentAlreadyDestroyedIsPassedOverForTheParentName) {
    auto& dead = engine.scenes().CreateObject("Dead");
    auto& holder = engine.scenes().CreateObject("Droppings");
    // Destroy leaves the removal to the next frame. Both registrations below happen in between,
    // when the pointer can still be read but its object already counts as destroyed.
    engine.scenes().Destroy(&dead);
    // No parent name is given here, so the copies end up with no parent at all. The next call does
    // give a name and falls back to that object.
    pool->AddNewObject("Platform", 2, &dead);
    pool->AddNewObject("Drop", "deep/", 1, "Droppings", &dead);
    engine.Frame(0.01); // the sweep that takes the dead parent away
    ASSERT_EQ(pool->containers().at("Platform").size(), 2u);
    for (const auto& c : pool->containers().at("Platform")) {
        ASSERT_TRUE(c) << "the copies outlive the dead parent";
        EXPECT_EQ(c->parent(), nullptr);
    }
    EXPECT_EQ(pool->containers().at("Drop")[0]->parent(), &holder);
    EXPECT_NO_THROW(pool->Spawn2D("Platform", {1, 1}));
}

TEST_F(ObjectPoolTest, Failures) {
    EXPECT_THROW(pool->Spawn2D("Nothing", {}), std::out_of_range);
    // A prefab that cannot be found is logged instead of thrown, and the name stays registered
    // with no copies. The failure comes later, at the first spawn.
    pool->AddNewObject("Missing", 2, "");
    EXPECT_TRUE(testing_support::Logged(
        engine, engine::LogLevel::ERROR,
        " ObjectMgr : Error Instantiating Prefab, please put your prefab to Resources/Prefabs folder, Name : Missing"));
    EXPECT_THROW(pool->Spawn2D("Missing", {}), std::out_of_range) << "registered, but empty";
    EXPECT_THROW(pool->ChangeParent("Nope", "", true), std::out_of_range);
    EXPECT_TRUE(testing_support::Logged(engine, engine::LogLevel::WARNING,
                                        "Prefab Missing , Please add object to list via AddObject, Name : Nope"));
    pool->AddNewObject(engine::Prefab{"Ghost", nullptr}, 1, "");
    EXPECT_TRUE(testing_support::Logged(engine, engine::LogLevel::ERROR,
                                        " ObjectMgr : Error Instantiating Prefab, pls fix your prefab object > Name : Ghost"));
    pool->AddNewObject("Platform", 2, "");
    pool->DestroyAll();
    // The frame carries out the destruction, after which neither the pool nor the scene may still
    // offer a copy.
    engine.Frame(0.01);
    EXPECT_THROW(pool->Spawn2D("Platform", {}), std::out_of_range);
    EXPECT_EQ(engine.scenes().Find("Platform(Clone)0"), nullptr);
}

} // namespace
