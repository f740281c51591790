// SPDX-License-Identifier: MIT
#include "actors/water_bottle_checker.h"

#include "actors/water_bottle.h"
#include "engine/core/engine.h"
#include "gameplay/game_scene.h"
#include "gameplay/platform_object.h"

namespace game {

// Judges the touch by comparing numbers: at level 5, platform 6 puts the bottle into phase 2,
// where its own Update begins the landing test, while platform 5 reports a miss. Without a
// platform or scene nothing happens.
void WaterBottleChecker::OnCollisionEnter2D(const engine::Collision2D& collision) {
    PlatformObject* platform = WaterBottle::PlatformOf(collision);
    GameScene* gs = GameScene::instance;
    if (!platform || !gs) return;
    if (gs->GetLevel() < platform->currentNumber) {
        if (WaterBottle::Instance) WaterBottle::Instance->isFlipped = 2;
        engine::Log::Info("Flip 2 Checker");
    } else {
        gs->Die();
        engine::Log::Info("Flip 0 CHecker");
    }
}

} // namespace game
