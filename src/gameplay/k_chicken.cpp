// SPDX-License-Identifier: MIT
#include "gameplay/k_chicken.h"

#include <cmath>

#include "engine/core/math.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/scene/scene_object.h"
#include "gameplay/k_can.h"

namespace game {

void KChicken::Kick(float strength, float angle, float torque) {
    if (!m_objectCan) return;
    const float rad = angle * engine::kDeg2Rad;
    const engine::Vec2 direction{std::cos(rad), std::sin(rad)};
    if (auto* body = m_objectCan->GetComponent<engine::RigidBody2D>()) {
        body->AddForce(direction * strength);
        body->AddTorque(torque);
    }
    // The reset zeroes the velocities but keeps the force and torque just added: they act in the next
    // physics step, from rest.
    if (auto* can = m_objectCan->GetComponent<KCan>()) can->Reset();
}

} // namespace game
