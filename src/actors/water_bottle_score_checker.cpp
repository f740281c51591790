// SPDX-License-Identifier: MIT
#include "actors/water_bottle_score_checker.h"

#include "gameplay/game_scene.h"

namespace game {

// Calls Die on the current scene without looking at what was touched; without a scene it does
// nothing.
void WaterBottleScoreChecker::OnCollisionEnter2D(const engine::Collision2D&) {
    if (GameScene* gs = GameScene::instance) gs->Die();
}

} // namespace game
