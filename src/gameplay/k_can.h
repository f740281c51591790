// SPDX-License-Identifier: MIT
// The can: counts the zones it lies in, tests every frame whether it has come to rest, and reports the
// verdict to the game scene.
#pragma once

#include "engine/scene/behaviour.h"
#include "framework/sfx_handler.h"

namespace engine {
class RigidBody2D;
}

namespace game {

class KCan : public engine::Behaviour {
public:
    static inline KCan* instance = nullptr;

    int dieCount = 0;   // colliders inside fail zones since the last reset
    int scoreCount = 0; // colliders inside target zones since the last reset
    SFXHandler m_sfxCan; // editor-set: impact sounds
    bool isGoingUp = true;

    void Awake() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnDestroy() override;

    /// Prepares the can for a try: counters 0, dynamic, still.
    void Reset();
    /// Calls Reset; bound to an animation event or control, if any.
    void OnKick() { Reset(); }

    /// Whether the can at this angle (degrees, 0..360) and these velocities counts as at rest.
    static bool IsAtRest(float angle, float vx, float vy, float angularVelocity);
    /// False when the speeds alone rule a rest out, whatever the angle (IsAtRest is then false).
    static bool MayRest(float vx, float vy, float angularVelocity);

private:
    engine::RigidBody2D* body();
    engine::RigidBody2D* body_ = nullptr;
};

} // namespace game
