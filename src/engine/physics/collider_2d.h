// SPDX-License-Identifier: MIT
// 2D colliders: boxes and circles, solid or trigger volumes. A collider joins the body on its object or
// the nearest ancestor's; without one it gets a static body of its own.
#pragma once

#include <cstdint>

#include "engine/scene/component.h"
#include "engine/core/math.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class RigidBody2D;
class SceneObject;

/// Sizes and offsets are in the object's local units, scaled by its lossy scale; a change of the
/// object's scale or of its place under its body is picked up before the next step. A collider
/// without a body follows its object when code moves it.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger() const { return trigger_; }
    /// A trigger reports overlaps (OnTriggerEnter2D/Exit2D) and pushes nothing.
    void SetTrigger(bool trigger);
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    float friction() const { return friction_; }
    void SetFriction(float friction);
    /// Restitution, 0 (no bounce) to 1.
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    /// Colliders that share a negative group never touch each other (a crowd that runs through itself);
    /// 0, the default, leaves contacts alone. Values beyond a 16-bit range are clamped.
    int collisionGroup() const { return group_; }
    void SetCollisionGroup(int group);

    /// The body this collider is part of; none while it is not in the world or when it sits on a
    /// static body of its own.
    RigidBody2D* attachedRigidbody() const { return body_; }
    /// The Box2D fixture while in the world, else none.
    b2Fixture* fixture() const { return fixture_; }

protected:
    /// The shape in the frame of the Box2D body that carries it.
    struct Geometry {
        bool circle = false;
        Vec2 center{};
        float angle = 0;    // radians
        Vec2 halfExtents{}; // boxes
        float radius = 0;   // circles
    };
    /// Where the collider's object sits in the body's frame, and its lossy scale.
    struct Frame {
        Vec2 origin{};
        float angle = 0; // radians
        Vec2 scale{1, 1};
    };
    virtual Geometry Shape(const Frame& frame) const = 0;

    void OnActivate() override;
    void OnDeactivate() override;
    /// Rebuilds the fixture after a change of kind (solid or trigger).
    void Rebuild();
    /// Brings the shape up to date with the collider's fields and its object's place; cheap when
    /// nothing changed, and contacts carry on.
    void UpdateShape();

    b2Fixture* fixture_ = nullptr;
    RigidBody2D* body_ = nullptr;
    b2Body* ownBody_ = nullptr; // a static body made for a collider without one
    bool trigger_ = false;
    Vec2 offset_{};
    float friction_ = 0.4f, bounciness_ = 0;
    int group_ = 0;

private:
    friend class PhysicsWorld;
    friend class RigidBody2D;
    bool WantsWorld() const;
    RigidBody2D* FindHost() const;
    Frame ComputeFrame() const;
    void Attach();
    void Detach();
    void CreateFixture(b2Body& on);
    void ApplyMaterial();
    void Release();
    PhysicsWorld* world_ = nullptr;
    Geometry geometry_{};   // as the fixture was last built
    uint64_t shapeVersion_ = 0; // the transform's version when the shape was last brought up to date
    Vec3 syncedPosition_{}; // the object's pose when the own body last followed it
    float syncedAngle_ = 0;
    uint64_t syncedVersion_ = UINT64_MAX; // the transform's version then (none yet: compare the pose)
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size() const { return size_; }
    /// Full width and height in local units.
    void SetSize(Vec2 size);

protected:
    Geometry Shape(const Frame& frame) const override;

private:
    Vec2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    /// Scaled by the larger of the object's x and y scales.
    void SetRadius(float radius);

protected:
    Geometry Shape(const Frame& frame) const override;

private:
    float radius_ = 0.5f;
};

/// What a contact callback receives: the other side of the contact.
struct Collision2D {
    SceneObject* gameObject = nullptr;   // the other collider's object
    Collider2D* collider = nullptr;      // the other collider
    Collider2D* otherCollider = nullptr; // this side's collider
    RigidBody2D* rigidbody = nullptr;    // the other body; none for a static collider
    /// This side's velocity minus the other's at the contact, as the contact began (before the step
    /// resolved it); on exit, as the contact ended.
    Vec2 relativeVelocity{};
    /// A world point of the contact (the middle of the contact points); when there are none, as when
    /// the shapes have just come apart, midway between the two bodies' centres of mass.
    Vec2 point{};
};

} // namespace engine
