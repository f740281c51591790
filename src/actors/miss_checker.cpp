// SPDX-License-Identifier: MIT
#include "actors/miss_checker.h"

#include "engine/physics/collider_2d.h"
#include "engine/scene/scene_object.h"
#include "gameplay/game_scene.h"

namespace game {

// Takes arrows out of play by tag and ignores other objects; only a solid hit also calls Die() on
// the scene, and without a scene the arrow still goes.
void MissChecker::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Arrow")) return;
    collision.gameObject->SetActive(false);
    if (GameScene::instance) GameScene::instance->Die();
}

void MissChecker::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.object().CompareTag("Arrow")) other.object().SetActive(false);
}

} // namespace game
