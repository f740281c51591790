// SPDX-License-Identifier: MIT
// 2D colliders: a Box2D fixture on the nearest body, or on a static body of the collider's own.
#include "engine/physics/collider_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

// Box2D needs shapes with some area (an object scaled to nothing still collides as a speck).
constexpr float kMinExtent = b2_linearSlop;
// Shape changes smaller than this are rounding, not a change worth refreshing contacts for.
constexpr float kShapeTolerance = 1e-5f;

float AtLeastMin(float v) { return v > kMinExtent ? v : kMinExtent; } // NaN becomes the minimum too

Vec2 Rotate(Vec2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

bool Near(float a, float b) { return std::fabs(a - b) <= kShapeTolerance; }

/// Wakes whatever touches the fixture: a reshaped fixture pushes on sleeping bodies that would not
/// notice otherwise.
void WakeTouching(b2Fixture& fixture) {
    b2Body* body = fixture.GetBody();
    body->SetAwake(true);
    for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next)
        if (edge->contact->GetFixtureA() == &fixture || edge->contact->GetFixtureB() == &fixture)
            edge->other->SetAwake(true);
}

} // namespace

Collider2D::~Collider2D() {
    // Only reached in the world when the lifecycle was skipped: no contact event may name a collider
    // that is being destroyed.
    if (fixture_) fixture_->GetUserData().pointer = 0;
    Detach();
    if (world_) world_->RemoveCollider(*this);
}

void Collider2D::Release() {
    fixture_ = nullptr;
    body_ = nullptr;
    ownBody_ = nullptr;
    world_ = nullptr;
}

// ---- lifecycle ----

void Collider2D::OnActivate() {
    world_ = &object().scene().manager().engine().physics();
    world_->AddCollider(*this);
    Attach();
}

void Collider2D::OnDeactivate() {
    Detach();
    if (world_) world_->RemoveCollider(*this);
    world_ = nullptr;
}

bool Collider2D::WantsWorld() const {
    return isActiveAndEnabled() && enabled() && object().activeInHierarchy();
}

RigidBody2D* Collider2D::FindHost() const {
    for (const SceneObject* o = &object(); o; o = o->parent())
        if (RigidBody2D* rb = o->GetComponent<RigidBody2D>()) return rb;
    return nullptr;
}

void Collider2D::Attach() {
    if (!world_ || fixture_) return;
    RigidBody2D* host = FindHost();
    if (host && host->body_) {
        body_ = host;
        host->colliders_.push_back(this);
        CreateFixture(*host->body_);
        host->ApplyMass();
        host->body_->SetAwake(true);
        return;
    }
    // No body in the world above us (none at all, or a disabled one): stand still on our own.
    const Transform& t = transform();
    syncedPosition_ = t.position();
    syncedAngle_ = t.eulerZ();
    syncedVersion_ = UINT64_MAX;
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = b2Vec2(syncedPosition_.x, syncedPosition_.y);
    def.angle = syncedAngle_ * kDeg2Rad;
    ownBody_ = world_->world().CreateBody(&def);
    if (ownBody_) CreateFixture(*ownBody_);
}

void Collider2D::Detach() {
    if (fixture_) {
        // Destroying the fixture ends its contacts (Box2D wakes the bodies that were touching), which
        // queues their end events while body_ still names the body they were made with.
        fixture_->GetBody()->DestroyFixture(fixture_);
        fixture_ = nullptr;
    }
    if (body_) {
        RigidBody2D* host = body_;
        body_ = nullptr;
        auto& list = host->colliders_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        host->ApplyMass();
    }
    if (ownBody_) {
        if (world_) world_->world().DestroyBody(ownBody_);
        ownBody_ = nullptr;
    }
}

void Collider2D::Rebuild() {
    if (!fixture_) return;
    Detach();
    Attach();
}

// ---- shape ----

Collider2D::Frame Collider2D::ComputeFrame() const {
    Frame f;
    const Vec3 s = transform().lossyScale();
    f.scale = {s.x, s.y};
    if (!body_ || &body_->object() == &object()) return f;
    // Compose the local poses up to the body's object: exact and independent of where the body is,
    // so a body in motion does not look like a moved collider.
    Vec3 p{};
    Quat q{};
    for (const Transform* t = &transform(); t && &t->object() != &body_->object(); t = t->parent()) {
        p = t->localRotation() * Scale(t->localScale(), p) + t->localPosition();
        q = t->localRotation() * q;
    }
    const Vec3 bodyScale = body_->transform().lossyScale();
    f.origin = {p.x * bodyScale.x, p.y * bodyScale.y};
    f.angle = q.EulerZ() * kDeg2Rad;
    return f;
}

void Collider2D::CreateFixture(b2Body& on) {
    shapeVersion_ = transform().version();
    geometry_ = Shape(ComputeFrame());
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef def;
    if (geometry_.circle) {
        circle.m_radius = geometry_.radius;
        circle.m_p.Set(geometry_.center.x, geometry_.center.y);
        def.shape = &circle;
    } else {
        box.SetAsBox(geometry_.halfExtents.x, geometry_.halfExtents.y,
                     b2Vec2(geometry_.center.x, geometry_.center.y), geometry_.angle);
        def.shape = &box;
    }
    // Triggers carry no mass: a sensing volume must not shift the body's centre or its inertia.
    def.density = trigger_ ? 0.0f : 1.0f;
    def.isSensor = trigger_;
    def.filter.groupIndex = static_cast<int16>(group_);
    def.friction = friction_;
    def.restitution = bounciness_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    fixture_ = on.CreateFixture(&def);
}

void Collider2D::SetCollisionGroup(int group) {
    group_ = std::clamp(group, -32768, 32767);
    if (!fixture_) return;
    b2Filter filter = fixture_->GetFilterData();
    filter.groupIndex = static_cast<int16>(group_);
    fixture_->SetFilterData(filter);
}

void Collider2D::UpdateShape() {
    if (!fixture_) return;
    shapeVersion_ = transform().version();
    const Geometry g = Shape(ComputeFrame());
    const Geometry& o = geometry_;
    if (g.circle == o.circle && Near(g.center.x, o.center.x) && Near(g.center.y, o.center.y) &&
        Near(g.angle, o.angle) && Near(g.halfExtents.x, o.halfExtents.x) &&
        Near(g.halfExtents.y, o.halfExtents.y) && Near(g.radius, o.radius))
        return;
    geometry_ = g;
    // Reshaped in place rather than rebuilt, so that the contacts (and their enter/exit events) carry
    // on through a scale animation.
    b2Shape* shape = fixture_->GetShape();
    if (g.circle) {
        auto* circle = static_cast<b2CircleShape*>(shape);
        circle->m_radius = g.radius;
        circle->m_p.Set(g.center.x, g.center.y);
    } else {
        static_cast<b2PolygonShape*>(shape)->SetAsBox(g.halfExtents.x, g.halfExtents.y,
                                                      b2Vec2(g.center.x, g.center.y), g.angle);
    }
    b2Body* b = fixture_->GetBody();
    // Setting the same pose refreshes the fixture's broad-phase bounds.
    b->SetTransform(b->GetPosition(), b->GetAngle());
    if (body_) body_->ApplyMass();
    WakeTouching(*fixture_);
}

void Collider2D::SetTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    // A contact keeps the kind it began with in Box2D; rebuilding ends it and lets it begin anew as
    // the other kind.
    Rebuild();
}

void Collider2D::SetOffset(Vec2 offset) {
    offset_ = offset;
    UpdateShape();
}

void Collider2D::SetFriction(float friction) {
    friction_ = std::max(0.0f, friction);
    ApplyMaterial();
}

void Collider2D::SetBounciness(float bounciness) {
    bounciness_ = std::clamp(bounciness, 0.0f, 1.0f);
    ApplyMaterial();
}

void Collider2D::ApplyMaterial() {
    if (!fixture_) return;
    fixture_->SetFriction(friction_);
    fixture_->SetRestitution(bounciness_);
    // Contacts mix the two fixtures' materials when they begin; ongoing ones are told of the change.
    for (b2ContactEdge* edge = fixture_->GetBody()->GetContactList(); edge; edge = edge->next) {
        b2Contact* c = edge->contact;
        if (c->GetFixtureA() != fixture_ && c->GetFixtureB() != fixture_) continue;
        c->ResetFriction();
        c->ResetRestitution();
    }
}

// ---- boxes and circles ----

void BoxCollider2D::SetSize(Vec2 size) {
    size_ = size;
    UpdateShape();
}

Collider2D::Geometry BoxCollider2D::Shape(const Frame& frame) const {
    Geometry g;
    g.center = frame.origin + Rotate({offset_.x * frame.scale.x, offset_.y * frame.scale.y}, frame.angle);
    g.angle = frame.angle;
    g.halfExtents = {AtLeastMin(std::fabs(size_.x * frame.scale.x) * 0.5f),
                     AtLeastMin(std::fabs(size_.y * frame.scale.y) * 0.5f)};
    return g;
}

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    UpdateShape();
}

Collider2D::Geometry CircleCollider2D::Shape(const Frame& frame) const {
    Geometry g;
    g.circle = true;
    g.center = frame.origin + Rotate({offset_.x * frame.scale.x, offset_.y * frame.scale.y}, frame.angle);
    g.radius = AtLeastMin(std::fabs(radius_) * std::max(std::fabs(frame.scale.x), std::fabs(frame.scale.y)));
    return g;
}

} // namespace engine
