// SPDX-License-Identifier: MIT
// The game scene with the can in the air: a strong kick, a few frames after it left the kicker.
#pragma once

#include "content/scenes.h"
#include "engine/core/engine.h"
#include "engine/physics/rigid_body_2d.h"
#include "gameplay/game_scene.h"

namespace bench {

inline engine::EngineConfig QuietConfig() {
    engine::EngineConfig c;
    c.logEcho = false;
    return c;
}

struct FlyingCan {
    engine::Engine engine{QuietConfig()};
    FlyingCan() {
        content::StartGameOrThrow(engine);
        engine.Frame(1.0 / 60);
        Reset();
    }
    /// Sets the try up and kicks again: the same state every time (the run is deterministic).
    void Reset() {
        auto& gs = *game::GameScene::instance;
        gs.SetupLevel();
        engine.input().Push({engine::InputEvent::Type::POINTER_DOWN, {540, 1100}});
        for (int i = 0; i < 250; ++i) engine.Frame(1.0 / 60);
        engine.input().Push({engine::InputEvent::Type::POINTER_UP, {540, 1100}});
        for (int i = 0; i < 12; ++i) engine.Frame(1.0 / 60);
    }
    bool flying() const {
        auto* body = game::GameScene::instance->m_objectCan->GetComponent<engine::RigidBody2D>();
        return game::GameScene::instance->m_ekState == game::KGAME_STATE::KICKED && body->velocity().x > 1;
    }
};

} // namespace bench
