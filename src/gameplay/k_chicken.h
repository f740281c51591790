// SPDX-License-Identifier: MIT
// The kicker: applies the kick to the can.
#pragma once

#include "engine/scene/behaviour.h"

namespace engine {
class SceneObject;
}

namespace game {

class KChicken : public engine::Behaviour {
public:
    engine::SceneObject* m_objectCan = nullptr;      // editor-set: the can
    engine::SceneObject* m_objectCanSpawn = nullptr; // editor-set: where the can waits at every set-up

    /// A continuous force of `strength` along `angle` degrees and a torque, acting over the next physics
    /// step from rest.
    void Kick(float strength, float angle, float torque);
};

} // namespace game
