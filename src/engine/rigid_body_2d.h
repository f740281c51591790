// SPDX-License-Identifier: MIT
// A 2D physics body on a scene object (Box2D underneath). Angles in degrees, angular velocity in degrees
// per second (positive counter-clockwise), velocities in world units per second, y up.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

class b2Body;

namespace engine {

class PhysicsWorld;

class RigidBody2D : public Component {
public:
    RigidBody2D();
    ~RigidBody2D() override;

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    bool isKinematic() const { return kinematic_; }
    /// A kinematic body is held in place: it stops, and gravity and forces no longer move it.
    void SetKinematic(bool kinematic);
    /// A static body never moves (colliders without a body of their own get one).
    bool isStatic() const { return static_; }
    void SetStatic(bool isStatic);

    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    /// Linear and angular damping.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    /// Mass in kilograms, whatever the colliders' sizes (inertia follows the shapes).
    float mass() const { return mass_; }
    void SetMass(float mass);
    /// Centre of mass in the body's local frame.
    Vec2 centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(Vec2 local);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    /// Treats fast contacts continuously (bullets).
    void SetBullet(bool bullet);

    /// A continuous force at the centre of mass, acting over the next physics step only.
    void AddForce(Vec2 force);
    /// A continuous torque, acting over the next physics step only.
    void AddTorque(float torque);
    /// An instant change of momentum.
    void AddImpulse(Vec2 impulse);

    /// World position and z angle (degrees) of the body as the last step left it.
    Vec2 position() const;
    float rotation() const;

    b2Body* body() const { return body_; }

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    friend class PhysicsWorld;
    friend class Collider2D;
    void ApplyMass();
    void ApplySettings();
    b2Body* body_ = nullptr;
    bool kinematic_ = false, static_ = false, freezeRotation_ = false, bullet_ = false;
    float gravityScale_ = 1, drag_ = 0, angularDrag_ = 0.05f, mass_ = 1;
    Vec2 centerOfMass_{};
    bool hasCenterOfMass_ = false;
    Vec2 velocity_{}; // kept while the body is not in the world
    float angularVelocity_ = 0;
    Vec3 syncedPosition_{};
    float syncedAngle_ = 0;
};

} // namespace engine
