// SPDX-License-Identifier: MIT
// Builds the kick game's playfield from content/playfield.json: the camera with the sky, the ground, the
// kicker, the can, the pole with its cups and the spikes, and the particle effects.
#pragma once

namespace engine {
class SceneObject;
}
namespace game {
class KChicken;
}

namespace content {

class SceneKit;

/// The playfield's objects that the game scene controller refers to.
struct Playfield {
    engine::SceneObject* camera = nullptr;
    engine::SceneObject* kickerBody = nullptr;
    engine::SceneObject* leg = nullptr;
    game::KChicken* chicken = nullptr;
    engine::SceneObject* can = nullptr;
    engine::SceneObject* poleRoot = nullptr;
    engine::SceneObject* pole = nullptr;
    engine::SceneObject* holeHolder = nullptr;
    engine::SceneObject* particle = nullptr;
    engine::SceneObject* particlePerfect = nullptr;
    engine::SceneObject* hitParticle = nullptr;
};

/// Throws ContentError when playfield.json lacks a value the playfield needs.
Playfield BuildPlayfield(SceneKit& kit);
/// The burst effects of a score, a perfect score and a hit.
void BuildParticles(SceneKit& kit, Playfield& playfield);

} // namespace content
