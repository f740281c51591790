// SPDX-License-Identifier: MIT
// A 2D physics body on a scene object (Box2D underneath). Angles in degrees, angular velocity in degrees
// per second (positive counter-clockwise), velocities in world units per second, y up.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/component.h"
#include "engine/core/math.h"

class b2Body;

namespace engine {

class PhysicsWorld;
class Collider2D;

/// The body is in the world while the component is active and enabled; every setting can be made
/// before that and is applied when it joins. Colliders on its object and on descendants (up to the
/// next body) are part of it.
class RigidBody2D : public Component {
public:
    RigidBody2D();
    ~RigidBody2D() override;

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    bool isKinematic() const { return kinematic_; }
    /// A kinematic body is held in place: it stops, and gravity, forces and contacts no longer move it
    /// (a velocity set afterwards still carries it, as a moving platform).
    void SetKinematic(bool kinematic);
    /// A static body never moves (colliders without a body of their own get one). Wins over kinematic.
    bool isStatic() const { return static_; }
    void SetStatic(bool isStatic);

    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    /// Linear and angular damping, per second; negative values count as 0.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    /// Mass in kilograms, whatever the colliders' sizes (inertia follows the shapes, scaled to this
    /// mass). Values <= 0 are refused with a warning.
    float mass() const { return mass_; }
    void SetMass(float mass);
    /// Centre of mass in the body's local frame (metres); by default the centroid of the solid shapes.
    Vec2 centerOfMass() const;
    void SetCenterOfMass(Vec2 local);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    /// Treats fast contacts continuously (bullets).
    bool isBullet() const { return bullet_; }
    void SetBullet(bool bullet);

    /// A continuous force (newtons) at the centre of mass, acting over the next physics step only.
    /// Forces on a body not yet in the world wait for it to join.
    void AddForce(Vec2 force);
    /// A continuous torque (newton metres, counter-clockwise), acting over the next physics step only.
    void AddTorque(float torque);
    /// An instant change of momentum (newton seconds) at the centre of mass.
    void AddImpulse(Vec2 impulse);

    /// World position of the body origin (the object's position) as the last step left it.
    Vec2 position() const;
    /// World z angle in degrees as the last step left it; not wrapped, it keeps counting turns.
    float rotation() const;

    /// The Box2D body while in the world, else none. Owned by the physics world.
    b2Body* body() const { return body_; }

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    friend class PhysicsWorld;
    friend class Collider2D;
    void ApplyMass();
    void ApplySettings();
    void AdoptColliders(SceneObject& object);
    void Release();
    b2Body* body_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    std::vector<Collider2D*> colliders_; // attached while in the world
    std::vector<Collider2D*> detaching_; // room for the list while leaving the world
    bool kinematic_ = false, static_ = false, freezeRotation_ = false, bullet_ = false;
    float gravityScale_ = 1, drag_ = 0, angularDrag_ = 0.05f, mass_ = 1;
    Vec2 centerOfMass_{};
    bool hasCenterOfMass_ = false;
    Vec2 velocity_{}; // kept while the body is not in the world
    float angularVelocity_ = 0;
    Vec2 pendingForce_{};
    float pendingTorque_ = 0;
    Vec3 syncedPosition_{}; // the object's world pose when the body and it last agreed
    float syncedAngle_ = 0;
    uint64_t syncedVersion_ = UINT64_MAX; // the transform's version then (none yet: compare the pose)
    // After a step wrote the pose, syncedAngle_ is this rotation's z angle, worked out only if the
    // object's transform changes before the next step (most steps it does not).
    Quat pulledRotation_{};
    bool angleFromPull_ = false;
};

} // namespace engine
