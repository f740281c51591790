// SPDX-License-Identifier: MIT
// The game scene with the can in the air: a strong kick, a few frames after it left the kicker.
#pragma once

#include "engine/physics/rigid_body_2d.h"
#include "gameplay/game_scene.h"
#include "support/started_game.h"

namespace bench {

struct FlyingCan : StartedGame {
    /// `pressAt`: where the kick is pressed, in screen pixels.
    explicit FlyingCan(Drawing drawing = Drawing::NONE, engine::Vec2 pressAt = {540, 1100})
        : StartedGame(content::kGameScene, drawing), pressAt_(pressAt) {
        Reset();
    }
    /// Sets the try up and kicks again: the same state every time (the run is deterministic).
    void Reset() {
        // Coins back to none: with enough of them a miss opens the shop, and the next press lands on it.
        game::GameScene::instance->AddCoins(-game::GameScene::instance->m_currentHits, false);
        game::GameScene::instance->SetupLevel();
        PressAndRelease(pressAt_, 250, 12);
    }
    bool flying() const {
        auto* body = game::GameScene::instance->m_objectCan->GetComponent<engine::RigidBody2D>();
        return game::GameScene::instance->m_ekState == game::KGAME_STATE::KICKED && body->velocity().x > 1;
    }

private:
    engine::Vec2 pressAt_;
};

} // namespace bench
