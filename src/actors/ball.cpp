// SPDX-License-Identifier: MIT
#include "actors/ball.h"

#include "engine/core/clock.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/scene/scene_object.h"
#include "gameplay/game_scene.h"

namespace game {

void Ball::Update() {
    auto* body = GetComponent<engine::RigidBody2D>();
    if (!body) return;
    // Passes through everything while rising or at the top of its arc.
    if (auto* circle = GetComponent<engine::CircleCollider2D>()) circle->SetEnabled(body->velocity().y < 0);
    if (m_isCurve) body->AddForce({engine::Time::deltaTime() * 600, 0});
}

void Ball::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (collision.gameObject && collision.gameObject->CompareTag("Die") && GameScene::instance)
        GameScene::instance->Die();
}

} // namespace game
