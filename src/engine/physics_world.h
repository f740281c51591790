// SPDX-License-Identifier: MIT
// The 2D physics world: Box2D stepped in fixed steps of game time, with contact and trigger events
// queued during the step and dispatched to behaviours after it (the world is never changed inside a
// Box2D callback).
#pragma once

#include <memory>
#include <vector>

#include "engine/math.h"

class b2World;

namespace engine {

class RigidBody2D;
class Collider2D;
class SceneManager;

class PhysicsWorld {
public:
    explicit PhysicsWorld(SceneManager& scenes);
    ~PhysicsWorld();

    /// Accumulates `gameDt` and runs as many fixed steps as are due (at most kMaxStepsPerFrame; the
    /// backlog beyond is dropped), dispatching contact events after each.
    void Simulate(float gameDt);
    /// One fixed step of `dt` seconds, then the dispatch of its events.
    void Step(float dt);

    Vec2 gravity() const;
    void SetGravity(Vec2 g);
    int stepCount() const { return stepCount_; }

    b2World& world();

    static constexpr int kMaxStepsPerFrame = 5;

    // Used by bodies and colliders.
    void AddBody(RigidBody2D& body);
    void RemoveBody(RigidBody2D& body);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    float accumulator_ = 0;
    int stepCount_ = 0;
};

} // namespace engine
