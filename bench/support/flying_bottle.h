// SPDX-License-Identifier: MIT
// The bottle scene with the bottle in the air: a long throw, a few frames after the release.
#pragma once

#include "actors/bottle_control.h"
#include "actors/water_bottle.h"
#include "gameplay/game_scene.h"
#include "support/started_game.h"

namespace bench {

struct FlyingBottle : StartedGame {
    game::BottleControl* control = nullptr;
    FlyingBottle() : StartedGame(content::kBottleScene) {
        control = engine.scenes().FindObjectOfType<game::BottleControl>();
        Reset();
    }
    /// Sets the try up and throws again.
    void Reset() {
        auto& gs = *game::GameScene::instance;
        engine.tweens().CancelAll();
        gs.SetupLevel();
        gs.m_ekState = game::KGAME_STATE::IDLE;
        Frames(1);
        control->Throw(1.0f); // the longest throw: the longest flight
        Frames(3);
    }
    bool flying() const {
        return game::GameScene::instance->m_ekState == game::KGAME_STATE::KICKED &&
               game::WaterBottle::Instance->isFlipped == 1;
    }
};

} // namespace bench
