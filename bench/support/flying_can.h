// SPDX-License-Identifier: MIT
// The game scene with the can in the air: a strong kick, a few frames after it left the kicker.
#pragma once

#include "engine/physics/rigid_body_2d.h"
#include "gameplay/game_scene.h"
#include "support/started_game.h"

namespace bench {

struct FlyingCan : StartedGame {
    FlyingCan() { Reset(); }
    /// Sets the try up and kicks again: the same state every time (the run is deterministic).
    void Reset() {
        auto& gs = *game::GameScene::instance;
        gs.SetupLevel();
        engine.input().Push({engine::InputEvent::Type::POINTER_DOWN, {540, 1100}});
        Frames(250);
        engine.input().Push({engine::InputEvent::Type::POINTER_UP, {540, 1100}});
        Frames(12);
    }
    bool flying() const {
        auto* body = game::GameScene::instance->m_objectCan->GetComponent<engine::RigidBody2D>();
        return game::GameScene::instance->m_ekState == game::KGAME_STATE::KICKED && body->velocity().x > 1;
    }
};

} // namespace bench
