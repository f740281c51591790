// SPDX-License-Identifier: MIT
#include "bare_world.h"

#include "engine/core/clock.h"
#include "engine/physics/physics_world.h"

namespace bench {

// Rebuilds a world from what the source's getters report, so the source is only read, then steps
// the copy with the engine's own step length and iteration counts so the solver settings match.
// Each body is created from a definition, given its fixtures, and only then its mass and sleep
// state, because adding fixtures can change the mass. Box2D puts new bodies at the head of its
// list, so the copy lists them in reverse order.
BareWorld CopyWorld(const b2World& from, const b2Body* follow) {
    BareWorld out;
    out.world = std::make_unique<b2World>(from.GetGravity());
    out.world->SetAutoClearForces(from.GetAutoClearForces());
    for (const b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearVelocity = b->GetLinearVelocity();
        def.angularVelocity = b->GetAngularVelocity();
        def.linearDamping = b->GetLinearDamping();
        def.angularDamping = b->GetAngularDamping();
        def.allowSleep = b->IsSleepingAllowed();
        def.awake = b->IsAwake();
        def.fixedRotation = b->IsFixedRotation();
        def.bullet = b->IsBullet();
        def.enabled = b->IsEnabled();
        def.gravityScale = b->GetGravityScale();
        b2Body* copy = out.world->CreateBody(&def);
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            // CreateFixture clones the shape, so pointing at the source's shape here leaves the
            // two worlds sharing nothing.
            fd.shape = f->GetShape();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.restitutionThreshold = f->GetRestitutionThreshold();
            fd.density = f->GetDensity();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            copy->CreateFixture(&fd);
        }
        // CreateFixture works out mass from density, which would lose a mass set by hand on the
        // source; copying it last restores it. Box2D ignores SetMassData on bodies that are not
        // dynamic.
        if (def.type == b2_dynamicBody) {
            b2MassData mass;
            b->GetMassData(&mass);
            copy->SetMassData(&mass);
        }
        copy->SetAwake(b->IsAwake());
        if (b == follow) out.followed = copy;
    }
    return out;
}

void StepBare(b2World& world, int steps) {
    const float dt = engine::Clock::kFixedDeltaTime;
    for (int i = 0; i < steps; ++i)
        world.Step(dt, engine::PhysicsWorld::kVelocityIterations, engine::PhysicsWorld::kPositionIterations);
}

} // namespace bench
