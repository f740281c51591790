// SPDX-License-Identifier: MIT
#include "actors/cake.h"

#include "engine/physics/collider_2d.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/scene/scene_object.h"

namespace game {

// Freezes the body at its first contact by making it kinematic; later contacts find it so and
// change nothing.
void Cake::OnCollisionEnter2D(const engine::Collision2D&) {
    auto* body = GetComponent<engine::RigidBody2D>();
    if (body && !body->isKinematic()) body->SetKinematic(true);
}

} // namespace game
