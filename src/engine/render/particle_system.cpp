// SPDX-License-Identifier: MIT
#include "engine/render/particle_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"

namespace engine {

void ParticleSystem::Play() {
    playing_ = true;
    // Pairs with the Sleep in LateUpdate, which is called once the list is empty.
    Wake();
    RandomSource& r = Engine::Current().random();
    const Vec3 origin = transform().position();
    // Room for two bursts at once from the first: a burst that comes while one still flies then fits.
    const size_t needed = particles_.size() + size_t(std::max(settings_.burstCount, 0));
    if (needed > particles_.capacity()) particles_.reserve(std::max(needed, 2 * size_t(std::max(settings_.burstCount, 0))));
    for (int i = 0; i < settings_.burstCount; ++i) {
        // The order of the random draws (angle, speed, mix, lifetime) is part of the result:
        // reordering them changes the burst a given seed produces.
        const float angle = r.Range(0.0f, 360.0f) * kDeg2Rad;
        const float speed = r.Range(settings_.speedMin, settings_.speedMax);
        const float mix = r.Value();
        Color c{settings_.colorA.r + (settings_.colorB.r - settings_.colorA.r) * mix,
                settings_.colorA.g + (settings_.colorB.g - settings_.colorA.g) * mix,
                settings_.colorA.b + (settings_.colorB.b - settings_.colorA.b) * mix, 1};
        // The added 2 tilts the ring of directions upwards. With the default lifetime of 0.8,
        // particles last 0.56 to 0.8 seconds, so a burst thins out gradually.
        particles_.push_back({origin.xy(), {std::cos(angle) * speed, std::sin(angle) * speed + 2.0f}, 0,
                              settings_.lifetime * r.Range(0.7f, 1.0f), settings_.sizeStart, c});
    }
}

void ParticleSystem::LateUpdate() {
    if (particles_.empty()) return Sleep(); // until the next burst
    Simulate(Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
    // Survivors are packed to the front in place and keep their order; kept never passes the
    // particle being read.
    size_t kept = 0;
    for (Particle& p : particles_) {
        p.age += dt;
        // Leaving here also keeps a zero lifetime out of the division below.
        if (p.age >= p.lifetime) continue;
        p.velocity.y += settings_.gravity * dt;
        p.position = p.position + p.velocity * dt;
        // Stays below 1 here: at age 0.4 of 0.8 it is 0.5, giving default size 0.15 and alpha 0.5.
        const float t = p.age / p.lifetime;
        p.size = settings_.sizeStart + (settings_.sizeEnd - settings_.sizeStart) * t;
        p.color.a = 1 - t;
        particles_[kept++] = p;
    }
    particles_.resize(kept);
    if (particles_.empty()) playing_ = false;
}

} // namespace engine
