// SPDX-License-Identifier: MIT
#include "actors/projectile_checker.h"

#include "engine/physics/collider_2d.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/scene/scene_object.h"
#include "gameplay/game_scene.h"

namespace game {

// Reports a miss to the current scene when the projectile hits an object tagged "Die", then
// freezes it; contacts made while results are showing are ignored.
void ProjectileChecker::OnCollisionEnter2D(const engine::Collision2D& collision) {
    GameScene* gs = GameScene::instance;
    if (gs && gs->m_eState == GAME_STATE::RESULTS) return;
    if (!collision.gameObject || !collision.gameObject->CompareTag("Die")) return;
    if (gs) gs->Die();
    // With the box off and the body kinematic, neither gravity nor another contact moves it on.
    if (auto* box = GetComponent<engine::BoxCollider2D>()) box->SetEnabled(false);
    if (auto* body = GetComponent<engine::RigidBody2D>()) body->SetKinematic(true);
}

} // namespace game
