// SPDX-License-Identifier: MIT
// 2D colliders: boxes and circles, solid or trigger volumes. A collider joins the body on its object or
// the nearest ancestor's; without one it gets a static body of its own.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

class b2Fixture;

namespace engine {

class RigidBody2D;
class SceneObject;

class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger() const { return trigger_; }
    void SetTrigger(bool trigger);
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    float friction() const { return friction_; }
    void SetFriction(float friction);
    /// Restitution, 0 (no bounce) to 1.
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    /// The body this collider is part of, or none while it is not in the world.
    RigidBody2D* attachedRigidbody() const { return body_; }

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    /// Rebuilds the fixture after a change of shape or material.
    void Rebuild();
    virtual void CreateFixture() = 0;

    b2Fixture* fixture_ = nullptr;
    RigidBody2D* body_ = nullptr;
    RigidBody2D* ownBody_ = nullptr; // a static body made for a collider without one
    bool trigger_ = false;
    Vec2 offset_{};
    float friction_ = 0.4f, bounciness_ = 0;

private:
    friend class PhysicsWorld;
    friend class RigidBody2D;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);

protected:
    void CreateFixture() override;

private:
    Vec2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    void CreateFixture() override;

private:
    float radius_ = 0.5f;
};

/// What a contact callback receives: the other side of the contact.
struct Collision2D {
    SceneObject* gameObject = nullptr; // the other object
    Collider2D* collider = nullptr;     // the other collider
    Collider2D* otherCollider = nullptr; // this side's collider
    RigidBody2D* rigidbody = nullptr;   // the other body
    Vec2 relativeVelocity{};
    Vec2 point{};
};

} // namespace engine
