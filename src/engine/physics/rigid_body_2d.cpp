// SPDX-License-Identifier: MIT
// A 2D physics body: mirrors its settings while out of the world and applies them to Box2D inside it.
#include "engine/physics/rigid_body_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/physics/collider_2d.h"
#include "engine/core/engine.h"
#include "engine/core/logger.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

b2BodyType TypeOf(bool isStatic, bool kinematic) {
    if (isStatic) return b2_staticBody;
    return kinematic ? b2_kinematicBody : b2_dynamicBody;
}

} // namespace

RigidBody2D::RigidBody2D() {
    // Room for a few colliders from the start: a body going in and out of the world (a pooled runner)
    // then never grows these lists during play.
    colliders_.reserve(4);
    detaching_.reserve(4);
}

RigidBody2D::~RigidBody2D() {
    // Only reached with a body when the lifecycle was skipped; the colliders' fixtures go with it.
    if (!body_ || !world_) return;
    for (Collider2D* c : colliders_) {
        if (c->fixture_) c->fixture_->GetUserData().pointer = 0;
        c->fixture_ = nullptr;
        c->body_ = nullptr;
    }
    world_->world().DestroyBody(body_);
    world_->RemoveBody(*this);
    body_ = nullptr;
}

void RigidBody2D::Release() {
    body_ = nullptr;
    world_ = nullptr;
    colliders_.clear();
}

// ---- lifecycle ----

void RigidBody2D::OnActivate() {
    if (body_) return;
    PhysicsWorld& world = object().scene().manager().engine().physics();
    const Transform& t = transform();
    const Vec3 p = t.position();
    const float angle = t.eulerZ();
    const b2BodyType type = TypeOf(static_, kinematic_);

    b2BodyDef def;
    def.type = type;
    def.position = b2Vec2(p.x, p.y);
    def.angle = angle * kDeg2Rad;
    if (type != b2_staticBody) {
        def.linearVelocity = ToB2(velocity_);
        def.angularVelocity = freezeRotation_ ? 0.0f : angularVelocity_ * kDeg2Rad;
    }
    def.linearDamping = drag_;
    def.angularDamping = angularDrag_;
    def.gravityScale = gravityScale_;
    def.fixedRotation = freezeRotation_;
    def.bullet = bullet_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = world.world().CreateBody(&def);
    if (!body_) return; // the world is locked: cannot happen outside Box2D's own callbacks
    world_ = &world;
    world.AddBody(*this);
    syncedPosition_ = p;
    syncedAngle_ = angle;
    syncedVersion_ = UINT64_MAX;
    angleFromPull_ = false;

    AdoptColliders(object());
    ApplyMass();
    if (type == b2_dynamicBody) {
        if (pendingForce_.sqrMagnitude() > 0) body_->ApplyForceToCenter(ToB2(pendingForce_), true);
        if (pendingTorque_ != 0) body_->ApplyTorque(pendingTorque_, true);
    }
    pendingForce_ = {};
    pendingTorque_ = 0;
}

void RigidBody2D::OnDeactivate() {
    if (!body_ || !world_) return;
    // Kept for the next activation.
    velocity_ = FromB2(body_->GetLinearVelocity());
    angularVelocity_ = body_->GetAngularVelocity() * kRad2Deg;

    // The colliders let go of their fixtures first (queuing the end of their contacts), then those
    // still in the world carry on with a static body of their own.
    // The list is copied into room kept from the last time: a body leaving the world allocates nothing.
    std::vector<Collider2D*> attached;
    attached.swap(detaching_);
    attached.assign(colliders_.begin(), colliders_.end());
    for (Collider2D* c : attached) c->Detach();
    world_->world().DestroyBody(body_);
    world_->RemoveBody(*this);
    body_ = nullptr;
    world_ = nullptr;
    for (Collider2D* c : attached)
        if (c->WantsWorld()) c->Attach();
    attached.clear();
    detaching_.swap(attached);
}

void RigidBody2D::AdoptColliders(SceneObject& object) {
    // Colliders already in the world under this object move over to this body when it is the
    // nearest one. Walked in place (an index loop, as moving a collider adds no component): a body
    // that comes back from a pool would otherwise list its colliders on the heap every time.
    for (size_t i = 0; i < object.components().size(); ++i) {
        Component* component = object.components()[i].get();
        if (component->isDestroyed()) continue;
        auto* c = dynamic_cast<Collider2D*>(component);
        if (c && (c->fixture_ || c->ownBody_) && c->body_ != this && c->FindHost() == this) {
            c->Detach();
            c->Attach();
        }
    }
    for (SceneObject* child : object.children()) AdoptColliders(*child);
}

// ---- settings ----

void RigidBody2D::ApplySettings() {
    if (!body_) return;
    const b2BodyType type = TypeOf(static_, kinematic_);
    // SetType ends the body's contacts; only change it when it really changes.
    if (body_->GetType() != type) {
        body_->SetType(type);
        if (world_) world_->BodyTypeChanged();
        // SetType only touches the proxies, so Box2D would find the new contacts after the next step and
        // a released body would drop through one step of gravity. Re-enabling flags the world to look
        // for them at the start of the next step.
        body_->SetEnabled(false);
        body_->SetEnabled(true);
    }
    body_->SetGravityScale(gravityScale_);
    body_->SetLinearDamping(drag_);
    body_->SetAngularDamping(angularDrag_);
    body_->SetFixedRotation(freezeRotation_);
    body_->SetBullet(bullet_);
    ApplyMass();
    body_->SetAwake(true);
}

void RigidBody2D::ApplyMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // Box2D works out mass, centroid and inertia from the solid shapes at density 1; the mass is then
    // set to ours and the inertia scaled with it, so the shapes only decide how the mass is spread.
    body_->ResetMassData();
    b2MassData shapes;
    body_->GetMassData(&shapes);
    bool solid = false;
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext())
        if (f->GetDensity() > 0) solid = true;
    if (!solid) {
        // Only trigger shapes: they still spread the mass, so a body that falls through everything
        // (a figure knocked off the street) can spin when a torque acts on it.
        b2MassData sum{0, {0, 0}, 0};
        for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
            b2MassData one;
            f->GetShape()->ComputeMass(&one, 1.0f);
            sum.mass += one.mass;
            sum.center += one.mass * one.center;
            sum.I += one.I;
        }
        if (sum.mass > 0) {
            sum.center *= 1.0f / sum.mass;
            shapes = sum;
            solid = true;
        }
    }

    b2MassData data;
    data.mass = mass_;
    data.center = hasCenterOfMass_ ? ToB2(centerOfMass_) : shapes.center;
    float central = 0;
    if (solid && shapes.mass > 0)
        central = (shapes.I - shapes.mass * b2Dot(shapes.center, shapes.center)) * (mass_ / shapes.mass);
    const float offset = mass_ * b2Dot(data.center, data.center);
    // Box2D asserts a positive central inertia; a body without solid shapes (or frozen) gets none.
    data.I = central > 1e-6f * (offset + 1.0f) ? central + offset : 0.0f;
    body_->SetMassData(&data);
}

Vec2 RigidBody2D::velocity() const { return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_; }

void RigidBody2D::SetVelocity(Vec2 v) {
    if (static_) return;
    velocity_ = v;
    // Leaves any pending force alone: it still acts over the next step.
    if (body_) body_->SetLinearVelocity(ToB2(v));
}

float RigidBody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void RigidBody2D::SetAngularVelocity(float degreesPerSecond) {
    if (static_ || freezeRotation_) return;
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void RigidBody2D::SetKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    // Either way the body starts from rest: a kinematic body is held, and a released one falls from
    // where it was held.
    velocity_ = {};
    angularVelocity_ = 0;
    pendingForce_ = {};
    pendingTorque_ = 0;
    if (!body_) return;
    ApplySettings();
    body_->SetLinearVelocity(b2Vec2_zero);
    body_->SetAngularVelocity(0);
}

void RigidBody2D::SetStatic(bool isStatic) {
    if (static_ == isStatic) return;
    static_ = isStatic;
    velocity_ = {};
    angularVelocity_ = 0;
    ApplySettings();
}

void RigidBody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    ApplySettings();
}

void RigidBody2D::SetDrag(float drag) {
    drag_ = std::max(0.0f, drag);
    ApplySettings();
}

void RigidBody2D::SetAngularDrag(float drag) {
    angularDrag_ = std::max(0.0f, drag);
    ApplySettings();
}

void RigidBody2D::SetMass(float mass) {
    if (!(mass > 0)) {
        Log::Warning("RigidBody2D on '" + name() + "': mass must be positive, got " + std::to_string(mass));
        return;
    }
    mass_ = mass;
    ApplyMass();
}

Vec2 RigidBody2D::centerOfMass() const {
    if (body_ && body_->GetType() == b2_dynamicBody) return FromB2(body_->GetLocalCenter());
    return centerOfMass_;
}

void RigidBody2D::SetCenterOfMass(Vec2 local) {
    centerOfMass_ = local;
    hasCenterOfMass_ = true;
    ApplyMass();
}

void RigidBody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (freeze) angularVelocity_ = 0;
    ApplySettings();
}

void RigidBody2D::SetBullet(bool bullet) {
    bullet_ = bullet;
    ApplySettings();
}

// ---- forces ----

void RigidBody2D::AddForce(Vec2 force) {
    if (static_ || kinematic_) return;
    if (body_)
        body_->ApplyForceToCenter(ToB2(force), true);
    else
        pendingForce_ = pendingForce_ + force;
}

void RigidBody2D::AddTorque(float torque) {
    if (static_ || kinematic_ || freezeRotation_) return;
    if (body_)
        body_->ApplyTorque(torque, true);
    else
        pendingTorque_ += torque;
}

void RigidBody2D::AddImpulse(Vec2 impulse) {
    if (static_ || kinematic_) return;
    if (body_)
        body_->ApplyLinearImpulseToCenter(ToB2(impulse), true);
    else
        velocity_ = velocity_ + impulse * (1.0f / mass_);
}

// ---- pose ----

Vec2 RigidBody2D::position() const {
    return body_ ? FromB2(body_->GetPosition()) : transform().position().xy();
}

float RigidBody2D::rotation() const { return body_ ? body_->GetAngle() * kRad2Deg : transform().eulerZ(); }

} // namespace engine
