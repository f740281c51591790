// SPDX-License-Identifier: MIT
// The 2D physics world: Box2D stepped in fixed steps of game time, with contact and trigger events
// queued during the step and dispatched to behaviours after it (the world is never changed inside a
// Box2D callback).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"

class b2World;

namespace engine {

class RigidBody2D;
class Collider2D;
class SceneManager;

/// Units are metres and seconds, y up. Owned by the Engine; bodies and colliders join it through
/// their lifecycle hooks and leave it when deactivated.
class PhysicsWorld {
public:
    explicit PhysicsWorld(SceneManager& scenes);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Accumulates `gameDt` (scaled seconds; negative counts as 0) and runs as many fixed steps of
    /// Clock::kFixedDeltaTime as are due, at most kMaxStepsPerFrame; the backlog beyond is dropped.
    void Simulate(float gameDt);
    /// One step of `dt` seconds: transforms moved by code are pushed to their bodies, the world steps,
    /// bodies write their poses back, then the queued contact events are dispatched. Illegal from
    /// inside a contact callback (ignored with a warning).
    void Step(float dt);

    /// Pushes what code moved since the last step to the bodies now, as the next step would first (it then
    /// finds nothing left to push): for a caller that reads the Box2D world before that step. Illegal from
    /// inside a contact callback (ignored with a warning).
    void PushMovedTransforms();

    /// Metres per second squared; (0, -9.81) by default.
    Vec2 gravity() const;
    void SetGravity(Vec2 g);
    /// Steps run since the world was made.
    int stepCount() const { return stepCount_; }
    /// Contact events waiting for the next dispatch.
    size_t pendingEvents() const;

    /// The Box2D world, for queries. Never create or destroy bodies in it directly.
    b2World& world();

    static constexpr int kMaxStepsPerFrame = 5;
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    // Used by bodies and colliders: the world keeps them to sync transforms and to let go of them
    // when it goes away first.
    void AddBody(RigidBody2D& body);
    void RemoveBody(RigidBody2D& body);
    /// A listed body became static or stopped being so.
    void BodyTypeChanged();
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);

    struct Impl;

private:
    void PushTransforms();
    void PullTransforms();
    void Dispatch();

    std::unique_ptr<Impl> impl_;
    SceneManager* scenes_;
    float accumulator_ = 0;
    int stepCount_ = 0;
    bool stepping_ = false;
    // The transforms' change count just after the last step wrote the poses back, when what it wrote
    // needs no syncing the other way: while the count still reads this, the next push has nothing to do.
    bool settled_ = false;
    uint64_t settledAt_ = 0;
};

} // namespace engine
