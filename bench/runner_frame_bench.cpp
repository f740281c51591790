// SPDX-License-Identifier: MIT
// One frame of the runner scene with 10 runners on the street and 5 droppings falling (logic and
// physics, no rendering), and the heap allocations such a frame makes (the goal is none).
#include <benchmark/benchmark.h>


#include "actors/mt_character.h"
#include "actors/mt_enemy.h"
#include "actors/runner_scene.h"
#include "content/scenes.h"
#include "support/counting_allocator.h"
#include "support/started_game.h"
#include "engine/core/engine.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/scene/scene_object.h"
#include "framework/z_object_mgr.h"


namespace {

/// The runner scene in play: ten runners that turn at the sides (so nobody escapes) and five droppings
/// falling beside the street, where they meet no one.
struct BusyStreet : bench::StartedGame {
    game::RunnerScene* scene = nullptr;
    std::vector<engine::SceneObject*> drops;
    BusyStreet() : StartedGame(content::kRunnerScene) {
        scene = dynamic_cast<game::RunnerScene*>(game::GameScene::instance);
        engine.input().Push({engine::InputEvent::Type::POINTER_DOWN, {540, 1300}});
        engine.Frame(1.0 / 60);
        engine.input().Push({engine::InputEvent::Type::POINTER_UP, {540, 1300}});
        engine.Frame(1.0 / 60);
        for (int i = 0; i < 10; ++i) {
            game::MTEnemy* e = scene->m_crowd.at(static_cast<size_t>(i));
            e->object().SetActive(true);
            e->object().transform().SetLocalPosition({-5 + static_cast<float>(i), -3.4f, 0});
            e->m_currentMode = 4;
            e->Reset(i % 2 ? 1 : -1, 1.5f, 0, true);
            e->SetAnimState(static_cast<game::MTENEMY_ANIM_STATES>(i % 7));
            e->SetChant(i % 9);
        }
        for (int i = 0; i < 5; ++i) {
            scene->m_bird->Poop();
            drops.push_back(scene->m_objectBall);
        }
        Refill();
        for (int i = 0; i < 5; ++i) engine.Frame(1.0 / 60);
    }
    /// Droppings back to the top, beside the street.
    void Refill() {
        for (size_t i = 0; i < drops.size(); ++i) {
            drops[i]->transform().SetPosition({7.2f + 0.4f * static_cast<float>(i), 9, 0});
            drops[i]->GetComponent<engine::RigidBody2D>()->SetVelocity({0, 0});
        }
    }
    bool busy() const {
        if (scene->AliveEnemies() != 10 || scene->m_eState != game::GAME_STATE::IDLE) return false;
        for (const auto* d : drops)
            if (!d->activeSelf() || d->transform().position().y < -8) return false;
        return true;
    }
};

void BM_RunnerFrameTenRunnersFiveDroppings(benchmark::State& state) {
    BusyStreet street;
    long allocations = 0, frames = 0;
    for (auto _ : state) {
        if (!street.busy()) {
            state.PauseTiming();
            street.Refill();
            state.ResumeTiming();
        }
        const long before = bench::Allocations();
        street.engine.Frame(1.0 / 60);
        allocations += bench::Allocations() - before;
        ++frames;
    }
    state.counters["busy"] = street.busy() ? 1 : 0;
    state.counters["allocs/frame"] = double(allocations) / double(frames ? frames : 1);
}
BENCHMARK(BM_RunnerFrameTenRunnersFiveDroppings);

} // namespace

BENCHMARK_MAIN();
