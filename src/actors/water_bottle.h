// SPDX-License-Identifier: MIT
// The water bottle of the drop-and-land play style: released into the air, it scores when it settles
// upright on a platform numbered above the player's level; a platform already passed, a "Die" object
// or its fail collider is a miss. Outcomes go through the game scene.
#pragma once

#include "engine/scene/behaviour.h"

namespace engine {
class Collider2D;
class RigidBody2D;
class SceneObject;
struct Collision2D;
} // namespace engine

namespace game {

class PlatformObject;

class WaterBottle : public engine::Behaviour {
public:
    /// The one bottle; set on creation.
    static inline WaterBottle* Instance = nullptr;

    /// Flip phase: 0 ready (kinematic), 1 in the air, 2 settling on a platform ahead, 3 touched "Die".
    int isFlipped = 0;
    /// Editor-set; read only by GroundedRoutine.
    int isGrounded = 0;

    void Awake() override;
    void OnDestroy() override;
    /// The landing test, every frame in phase 2.
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    /// Coins are picked up in every phase.
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    /// Releases the bottle: dynamic, falling with whatever motion it has; the box collider comes back
    /// 0.2 s later.
    void Flip();
    void EnableColliders();
    /// Gravity scale; angular drag 1.0 for a value of exactly 8, else 0.4.
    void SetGravity(float gravityValue);
    /// Ends a successful flip, unless the game scene is showing its results.
    void Land();
    /// Reports the score and resets the bottle.
    void Score();
    /// Back to the ready phase: kinematic, centre of mass low in the bottle.
    void Reset();
    /// A miss when isGrounded is above 1.
    void GroundedRoutine();

    /// Whether a bottle spinning at `omega` degrees per second at local angle `z` (0 to 360) may land in
    /// `mode`: mode 7 asks for a steadier, straighter bottle. All bounds are strict.
    static bool CanLand(int mode, float omega, float z);
    /// The platform behind a contact, if any.
    static PlatformObject* PlatformOf(const engine::Collision2D& collision);

private:
    engine::RigidBody2D* Body() const;
};

} // namespace game
