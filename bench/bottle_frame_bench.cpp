// SPDX-License-Identifier: MIT
// One frame of the bottle scene while the bottle flies (logic and physics, no rendering), and the heap
// allocations such a frame makes (the goal is none).
#include <benchmark/benchmark.h>

#include "actors/bottle_control.h"
#include "actors/water_bottle.h"
#include "content/scenes.h"
#include "support/flight_frames.h"
#include "support/started_game.h"
#include "engine/core/engine.h"
#include "gameplay/game_scene.h"

namespace {

/// The bottle scene with the bottle in the air: a long throw, a few frames after the release.
struct FlyingBottle : bench::StartedGame {
    game::BottleControl* control = nullptr;
    FlyingBottle() : StartedGame(content::kBottleScene) {
        control = engine.scenes().FindObjectOfType<game::BottleControl>();
        Reset();
    }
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

void BM_FrameWhileTheBottleFlies(benchmark::State& state) {
    FlyingBottle game;
    bench::TimeFlightFrames(state, game);
}
BENCHMARK(BM_FrameWhileTheBottleFlies);

} // namespace

BENCHMARK_MAIN();
