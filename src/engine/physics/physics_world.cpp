// SPDX-License-Identifier: MIT
// The 2D physics world: fixed steps, transform sync both ways, and contact events queued by a Box2D
// listener and dispatched to behaviours once the world has stopped stepping.
#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/scene/behaviour.h"
#include "engine/core/clock.h"
#include "engine/physics/collider_2d.h"
#include "engine/core/engine.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

// Callbacks may disable colliders and so queue more events; these are dispatched in further rounds
// of the same dispatch, but a callback that keeps producing events cannot hold the frame for ever.
constexpr int kMaxDispatchRounds = 16;

Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

struct ContactEvent {
    bool begin = true;
    bool sensor = false;
    // Handles, not pointers: a collider may be gone by the time the event is dispatched.
    ComponentRef<Collider2D> a, b;
    ComponentRef<RigidBody2D> bodyA, bodyB;
    Vec2 relativeVelocity{}; // a's velocity minus b's
    Vec2 point{};
};

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

/// Only queues: Box2D calls it while the world is locked (and when fixtures go away), when nothing may
/// touch the world or run game code.
class ContactQueue : public b2ContactListener {
public:
    explicit ContactQueue(std::vector<ContactEvent>& events) : events_(events) {}
    void BeginContact(b2Contact* contact) override { Push(*contact, true); }
    void EndContact(b2Contact* contact) override { Push(*contact, false); }

private:
    void Push(b2Contact& contact, bool begin) {
        b2Fixture* fa = contact.GetFixtureA();
        b2Fixture* fb = contact.GetFixtureB();
        Collider2D* ca = ColliderOf(fa);
        Collider2D* cb = ColliderOf(fb);
        if (!ca || !cb) return; // a collider in its destructor has already let go
        ContactEvent e;
        e.begin = begin;
        e.sensor = fa->IsSensor() || fb->IsSensor();
        e.a = ca;
        e.b = cb;
        e.bodyA = ca->attachedRigidbody();
        e.bodyB = cb->attachedRigidbody();
        b2Body* ba = fa->GetBody();
        b2Body* bb = fb->GetBody();
        const int32 count = contact.GetManifold()->pointCount;
        b2Vec2 point = 0.5f * (ba->GetWorldCenter() + bb->GetWorldCenter());
        if (!e.sensor && count > 0) {
            b2WorldManifold world;
            contact.GetWorldManifold(&world);
            point.SetZero();
            for (int32 i = 0; i < count; ++i) point += world.points[i];
            point *= 1.0f / float(count);
        }
        e.point = FromB2(point);
        e.relativeVelocity =
            FromB2(ba->GetLinearVelocityFromWorldPoint(point) - bb->GetLinearVelocityFromWorldPoint(point));
        events_.push_back(std::move(e));
    }

    std::vector<ContactEvent>& events_;
};

/// Wakes every body near `body`: a body moved by code may have left a sleeping one unsupported, or
/// landed on one that would not notice otherwise.
class WakeQuery : public b2QueryCallback {
public:
    bool ReportFixture(b2Fixture* fixture) override {
        fixture->GetBody()->SetAwake(true);
        return true;
    }
};

void WakeAround(b2World& world, b2Body& body) {
    body.SetAwake(true);
    for (b2ContactEdge* edge = body.GetContactList(); edge; edge = edge->next) edge->other->SetAwake(true);
    WakeQuery query;
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) world.QueryAABB(&query, f->GetAABB(i));
}

/// The body's rotation as the transform's quaternion. Box2D keeps the sine and cosine of the whole angle
/// (worked out in the step); the quaternion holds those of half of it, which the half-angle formulas give
/// without another sine or cosine. The angle keeps counting turns, and each odd turn flips the
/// quaternion's sign, as Quat::FromEulerZ of the angle has it.
Quat RotationOf(const b2Body& body) {
    const b2Rot& r = body.GetTransform().q;
    float z = 0, w = 0;
    // Each half from the formula that is well conditioned for it; the other follows from s = 2 z w.
    if (r.c >= 0) {
        w = std::sqrt(0.5f * (1.0f + r.c));
        z = r.s / (2.0f * w);
    } else {
        z = std::copysign(std::sqrt(0.5f * (1.0f - r.c)), r.s);
        w = r.s / (2.0f * z);
    }
    // (z, w) is the half of the angle brought into [-pi, pi]; every whole turn beyond adds pi to the half.
    // Rounded to the nearest turn by hand, lround being a library call; an angle past any int of turns
    // (or not a number) has lost its turns to float precision long before, and keeps its sign.
    const float turns = body.GetAngle() * (0.5f / kPi);
    if (std::fabs(turns) < 1e9f && static_cast<int>(turns + (turns < 0 ? -0.5f : 0.5f)) % 2 != 0) z = -z, w = -w;
    return {0, 0, z, w};
}

/// Whether the object's world pose (x, y, z angle) differs from the one last synced.
bool Moved(const Transform& t, Vec3& syncedPosition, float& syncedAngle) {
    const Vec3 p = t.position();
    const float a = t.eulerZ();
    const bool moved = p.x != syncedPosition.x || p.y != syncedPosition.y || a != syncedAngle;
    syncedPosition = p;
    syncedAngle = a;
    return moved;
}

template <class Fn> void ForEachLiveBehaviourOn(SceneObject& object, const char* hook, Fn&& fn) {
    // Index loop: a callback may add components to the object.
    for (size_t i = 0; i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        if (!c->isBehaviour()) continue;
        auto* b = static_cast<Behaviour*>(c);
        if (b->isActiveAndEnabled()) SceneManager::Guard(*b, hook, [&] { fn(*b); });
    }
}

void DeliverSide(const ContactEvent& e, bool sideA) {
    Collider2D* self = (sideA ? e.a : e.b).get();
    Collider2D* other = (sideA ? e.b : e.a).get();
    if (!self || !other) return;
    RigidBody2D* selfBody = (sideA ? e.bodyA : e.bodyB).get();
    SceneObject* targets[2] = {&self->object(), nullptr};
    if (selfBody && &selfBody->object() != &self->object()) targets[1] = &selfBody->object();

    Collision2D collision;
    collision.gameObject = &other->object();
    collision.collider = other;
    collision.otherCollider = self;
    collision.rigidbody = (sideA ? e.bodyB : e.bodyA).get();
    collision.relativeVelocity = sideA ? e.relativeVelocity : e.relativeVelocity * -1.0f;
    collision.point = e.point;

    for (SceneObject* target : targets) {
        if (!target) continue;
        if (e.sensor && e.begin)
            ForEachLiveBehaviourOn(*target, "OnTriggerEnter2D",
                                   [&](Behaviour& b) { b.OnTriggerEnter2D(*other); });
        else if (e.sensor)
            ForEachLiveBehaviourOn(*target, "OnTriggerExit2D",
                                   [&](Behaviour& b) { b.OnTriggerExit2D(*other); });
        else if (e.begin)
            ForEachLiveBehaviourOn(*target, "OnCollisionEnter2D",
                                   [&](Behaviour& b) { b.OnCollisionEnter2D(collision); });
        else
            ForEachLiveBehaviourOn(*target, "OnCollisionExit2D",
                                   [&](Behaviour& b) { b.OnCollisionExit2D(collision); });
    }
}

} // namespace

struct PhysicsWorld::Impl {
    std::vector<ContactEvent> events;
    std::vector<ContactEvent> batch; // the events being delivered, while Dispatch runs
    bool dispatching = false;
    ContactQueue listener{events}; // declared before the world: it must outlive it
    b2World world{b2Vec2(0.0f, -9.81f)};
    std::vector<RigidBody2D*> bodies;
    std::vector<Collider2D*> colliders;
    // The bodies a step can move (all but the static ones), in the order of `bodies`; listed again
    // after a body comes, goes or changes type.
    std::vector<RigidBody2D*> movers;
    bool moversStale = true;
    std::vector<char> awakeBeforeStep; // parallel to movers, for the duration of a step
};

PhysicsWorld::PhysicsWorld(SceneManager& scenes) : impl_(std::make_unique<Impl>()), scenes_(&scenes) {
    impl_->world.SetContactListener(&impl_->listener);
    // Room for a busy step's contacts from the start, so the first of them allocates nothing either.
    impl_->events.reserve(64);
    impl_->batch.reserve(64);
    // Forces act over one step: AddForce is called again each frame by whoever keeps pushing.
    impl_->world.SetAutoClearForces(true);
}

PhysicsWorld::~PhysicsWorld() {
    // Normally every body and collider has left already (the scenes are cleared first); any still
    // here must not reach into a world that is going away.
    for (RigidBody2D* body : impl_->bodies) body->Release();
    for (Collider2D* collider : impl_->colliders) collider->Release();
    impl_->world.SetContactListener(nullptr);
}

b2World& PhysicsWorld::world() { return impl_->world; }

Vec2 PhysicsWorld::gravity() const { return FromB2(impl_->world.GetGravity()); }

void PhysicsWorld::SetGravity(Vec2 g) {
    impl_->world.SetGravity(b2Vec2(g.x, g.y));
    // Sleeping bodies would otherwise ignore the new pull.
    for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

size_t PhysicsWorld::pendingEvents() const { return impl_->events.size(); }

// A body's or collider's transform is watched while it is listed: the push looks only after one of
// those (or one above them) changed.
void PhysicsWorld::AddBody(RigidBody2D& body) {
    settled_ = false;
    impl_->moversStale = true;
    if (std::find(impl_->bodies.begin(), impl_->bodies.end(), &body) != impl_->bodies.end()) return;
    impl_->bodies.push_back(&body);
    body.transform().Watch();
}

void PhysicsWorld::RemoveBody(RigidBody2D& body) {
    settled_ = false;
    impl_->moversStale = true;
    auto it = std::find(impl_->bodies.begin(), impl_->bodies.end(), &body);
    if (it == impl_->bodies.end()) return;
    impl_->bodies.erase(it);
    body.transform().Unwatch();
}

void PhysicsWorld::AddCollider(Collider2D& collider) {
    settled_ = false;
    if (std::find(impl_->colliders.begin(), impl_->colliders.end(), &collider) != impl_->colliders.end()) return;
    impl_->colliders.push_back(&collider);
    collider.transform().Watch();
}

void PhysicsWorld::RemoveCollider(Collider2D& collider) {
    settled_ = false;
    auto it = std::find(impl_->colliders.begin(), impl_->colliders.end(), &collider);
    if (it == impl_->colliders.end()) return;
    impl_->colliders.erase(it);
    collider.transform().Unwatch();
}

void PhysicsWorld::Simulate(float gameDt) {
    if (!(gameDt > 0)) return; // paused, or nonsense
    const float dt = Clock::kFixedDeltaTime;
    // A little slack, so frames of exactly one step are not split by rounding.
    const float slack = dt * 1e-3f;
    accumulator_ += gameDt;
    int steps = 0;
    while (accumulator_ + slack >= dt && steps < kMaxStepsPerFrame) {
        Step(dt);
        accumulator_ -= dt;
        ++steps;
    }
    // After a long hitch the game slows down rather than spiralling into ever longer frames.
    if (accumulator_ + slack >= dt || accumulator_ < 0) accumulator_ = 0;
}

void PhysicsWorld::Step(float dt) {
    if (stepping_) {
        scenes_->engine().log().Write(LogLevel::WARNING, "PhysicsWorld::Step called from a contact callback");
        return;
    }
    stepping_ = true;
    PushTransforms();
    impl_->world.Step(dt, kVelocityIterations, kPositionIterations);
    ++stepCount_;
    PullTransforms();
    if (!impl_->events.empty()) Dispatch(); // most steps begin and end no contact
    stepping_ = false;
}

void PhysicsWorld::PushMovedTransforms() {
    if (stepping_) {
        scenes_->engine().log().Write(LogLevel::WARNING, "PhysicsWorld::PushMovedTransforms called from a contact callback");
        return;
    }
    PushTransforms();
}

void PhysicsWorld::PushTransforms() {
    b2World& world = impl_->world;
    // Nothing moved since the last step wrote its poses (which are synced already): only the awake
    // flags below are needed.
    const bool settled = settled_ && Transform::watchedChanges() == settledAt_;
    settled_ = false;
    for (size_t i = 0; !settled && i < impl_->bodies.size(); ++i) {
        RigidBody2D* rb = impl_->bodies[i];
        if (!rb->body_) continue;
        const Transform& t = rb->transform();
        // An unchanged version means an unchanged pose: nothing to compare.
        if (t.version() == rb->syncedVersion_) continue;
        if (rb->angleFromPull_) {
            rb->syncedAngle_ = rb->pulledRotation_.EulerZ(); // what eulerZ() read just after the pull
            rb->angleFromPull_ = false;
        }
        if (Moved(t, rb->syncedPosition_, rb->syncedAngle_)) {
            // A teleport: the velocity is kept as it was.
            rb->body_->SetTransform(b2Vec2(rb->syncedPosition_.x, rb->syncedPosition_.y),
                                    rb->syncedAngle_ * kDeg2Rad);
            WakeAround(world, *rb->body_);
        }
        rb->syncedVersion_ = t.version();
    }
    for (size_t i = 0; !settled && i < impl_->colliders.size(); ++i) {
        Collider2D* c = impl_->colliders[i];
        const Transform& t = c->transform();
        if (c->ownBody_ && t.version() != c->syncedVersion_) {
            if (Moved(t, c->syncedPosition_, c->syncedAngle_)) {
                c->ownBody_->SetTransform(b2Vec2(c->syncedPosition_.x, c->syncedPosition_.y),
                                          c->syncedAngle_ * kDeg2Rad);
                WakeAround(world, *c->ownBody_);
            }
            c->syncedVersion_ = t.version();
        }
        // The shape follows the object's scale and its place under the body: nothing to do unless the
        // transform or one above it changed since.
        if (t.version() != c->shapeVersion_) c->UpdateShape();
    }
    if (impl_->moversStale) {
        impl_->movers.clear();
        for (RigidBody2D* rb : impl_->bodies)
            if (rb->body_ && rb->body_->GetType() != b2_staticBody) impl_->movers.push_back(rb);
        impl_->moversStale = false;
        impl_->awakeBeforeStep.resize(impl_->movers.size());
    }
    for (size_t i = 0; i < impl_->movers.size(); ++i) impl_->awakeBeforeStep[i] = impl_->movers[i]->body_->IsAwake();
}

void PhysicsWorld::BodyTypeChanged() { impl_->moversStale = true; }

void PhysicsWorld::PullTransforms() {
    // Writing a body's pose moves its object's children too, and they may hold bodies or colliders
    // of their own to bring along: then the next push has to look.
    bool settled = true;
    // Static bodies never move in a step.
    for (size_t i = 0; i < impl_->movers.size(); ++i) {
        RigidBody2D* rb = impl_->movers[i];
        b2Body* b = rb->body_;
        // A body that fell asleep in this step still moved during it.
        const bool wasAwake = impl_->awakeBeforeStep[i];
        if (!b->IsAwake() && !wasAwake) continue;
        // The colliders' shapes are placed relative to the body's object and scaled by scales a pose
        // leaves alone: those current before the pose is written are current after it. Without
        // children, every collider hangs on the body's own object and so follows its transform.
        Transform& t = rb->transform();
        const bool leaf = rb->object().children().empty();
        const uint64_t before = t.version();
        constexpr size_t kTracked = 8;
        bool shapeCurrent[kTracked] = {};
        size_t tracked = 0;
        if (!leaf) {
            settled = false;
            tracked = std::min(kTracked, rb->colliders_.size());
            for (size_t k = 0; k < tracked; ++k)
                shapeCurrent[k] = rb->colliders_[k]->shapeVersion_ == rb->colliders_[k]->transform().version();
        }
        const b2Vec2 p = b->GetPosition();
        const Quat q = RotationOf(*b);
        if (!rb->object().parent()) {
            // At the top, world is local: the pose goes in as it is, in one change.
            const Vec3 at{p.x, p.y, t.localPosition().z};
            t.SetLocalPose(at, q);
            rb->syncedPosition_ = at;
            rb->pulledRotation_ = q;
        } else {
            t.SetPosition({p.x, p.y, t.position().z});
            t.SetRotation(q);
            rb->syncedPosition_ = t.position();
            rb->pulledRotation_ = t.rotation();
        }
        rb->angleFromPull_ = true;
        const uint64_t after = t.version();
        rb->syncedVersion_ = after;
        if (leaf) {
            for (Collider2D* c : rb->colliders_) {
                if (c->shapeVersion_ == before) c->shapeVersion_ = after;
                else settled = false;
            }
        } else {
            for (size_t k = 0; k < tracked; ++k)
                if (shapeCurrent[k]) rb->colliders_[k]->shapeVersion_ = rb->colliders_[k]->transform().version();
        }
    }
    settled_ = settled;
    settledAt_ = Transform::watchedChanges();
}

void PhysicsWorld::Dispatch() {
    // The batch and the queue trade buffers round by round and keep them, so a step's contacts cost no
    // allocation once both have grown to the busiest step seen. A dispatch reached from a callback (a
    // callback that steps the world) walks a batch of its own.
    std::vector<ContactEvent> nested;
    std::vector<ContactEvent>& batch = impl_->dispatching ? nested : impl_->batch;
    const bool outer = !impl_->dispatching;
    impl_->dispatching = true;
    for (int round = 0; round < kMaxDispatchRounds && !impl_->events.empty(); ++round) {
        // Callbacks append to the queue while we walk the batch; what they add goes in the next round.
        batch.clear();
        batch.swap(impl_->events);
        for (const ContactEvent& e : batch) {
            DeliverSide(e, true);
            DeliverSide(e, false);
        }
    }
    batch.clear();
    if (outer) impl_->dispatching = false;
}

} // namespace engine

// Box2D times every phase of a step for its b2Profile, which nothing here reads, and the packaged
// library asks the system clock about seventeen times a step for it: a third of a flight frame. The
// library reaches its timer through the dynamic linker, so these definitions in the program take its
// place (they live here so that every program stepping a world links them): the profile reads zero and
// the simulation is untouched. Against a static Box2D they would be a duplicate-symbol link error, not a
// silent change. The browser's Box2D (built for a system it has no clock for) already reads zero.
#if !defined(__EMSCRIPTEN__)
#if defined(_WIN32)
b2Timer::b2Timer() : m_start(0.0) {}
#else
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
#endif

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const { return 0.0f; }
#endif
