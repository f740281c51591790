// SPDX-License-Identifier: MIT
// A particle burst: Play emits a burst of particles that fly out, fall and fade; Clear removes them.
// Simulated in game time (deterministically, from the engine's random source) and drawn by the renderer.
#pragma once

#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/core/math.h"

namespace engine {

class ParticleSystem : public Behaviour {
public:
    struct Settings {
        int burstCount = 24;
        float lifetime = 0.8f; // game seconds
        float speedMin = 2, speedMax = 5;
        float gravity = -6; // world units per second squared
        float sizeStart = 0.25f, sizeEnd = 0.05f;
        Color colorA{1, 0.85f, 0.2f, 1}, colorB{1, 0.45f, 0.2f, 1};
    };
    struct Particle {
        Vec2 position, velocity;
        float age, lifetime, size;
        Color color;
    };

    Settings& settings() { return settings_; }
    void Play();
    void Stop() { playing_ = false; }
    void Clear() { particles_.clear(); }
    bool isPlaying() const { return !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Drawn among the sprites by this order (above sprites of the same order); size is a diameter.
    int sortingOrder() const { return order_; }
    void SetSortingOrder(int order) { order_ = order; }

    /// Advances the particles by `dt` game seconds.
    void Simulate(float dt);
    void LateUpdate() override;

private:
    Settings settings_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    int order_ = 0;
};

} // namespace engine
