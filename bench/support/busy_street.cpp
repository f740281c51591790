// SPDX-License-Identifier: MIT
#include "support/busy_street.h"

#include "actors/mt_character.h"
#include "actors/mt_enemy.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/scene/scene_object.h"

namespace bench {

// Brings the runner scene to a fixed, repeatable load: one press, ten placed runners, five
// droppings, then a few frames to take effect. The pointers gathered in drops are reused for the
// life of the object, so Refill() moves the same droppings back up instead of making new ones.
// busy() reports whether that load still holds, and Refill() restores the runners and droppings
// but not the game state that busy() also checks.
BusyStreet::BusyStreet() : StartedGame(content::kRunnerScene) {
    scene = dynamic_cast<game::RunnerScene*>(game::GameScene::instance);
    PressAndRelease({540, 1300}, 1, 1);
    for (int i = 0; i < 10; ++i)
        Place(i);
    for (int i = 0; i < 5; ++i) {
        scene->m_bird->Poop();
        // m_objectBall is read straight after each Poop(), before the next call can change it.
        drops.push_back(scene->m_objectBall);
    }
    Refill();
    Frames(5);
}

void BusyStreet::Place(int i) {
    game::MTEnemy* e = scene->m_crowd.at(static_cast<size_t>(i));
    e->object().SetActive(true);
    // One unit apart: runner 0 stands at x = -5 and runner 9 at x = 4.
    e->object().transform().SetLocalPosition({-5 + static_cast<float>(i), -3.4f, 0});
    e->object().transform().SetLocalEulerZ(0);
    e->m_currentMode = 4;
    e->Reset(i % 2 ? 1 : -1, 1.5f, 0, true);
    // Spreads the runners over seven animation states and nine chants: runner 8 gets state 1 and
    // chant 8, runner 9 gets state 2 and chant 0.
    e->SetAnimState(static_cast<game::MTENEMY_ANIM_STATES>(i % 7));
    e->SetChant(i % 9);
}

void BusyStreet::Refill() {
    // A runner knocked down (or one the game spawned in its stead, which would run off the street) is
    // put back as one of the ten that turn at the sides.
    for (int i = 0; i < 10; ++i) {
        game::MTEnemy* e = scene->m_crowd.at(static_cast<size_t>(i));
        if (!e->object().activeSelf() || e->m_currentState == game::MTENEMY_STATES::DIE || e->m_currentMode != 4)
            Place(i);
    }
    for (size_t i = 0; i < drops.size(); ++i) {
        drops[i]->SetActive(true);
        // The five land at x = 7.2 to 8.8, to the right of the runners' starting places.
        drops[i]->transform().SetPosition({7.2f + 0.4f * static_cast<float>(i), 9, 0});
        // Without this a dropping would keep the speed of its last fall and come down sooner each
        // time.
        drops[i]->GetComponent<engine::RigidBody2D>()->SetVelocity({0, 0});
    }
}

bool BusyStreet::busy() const {
    if (scene->AliveEnemies() != 10 || scene->m_eState != game::GAME_STATE::IDLE)
        return false;
    for (const auto* d : drops)
        if (!d->activeSelf() || d->transform().position().y < -8)
            return false;
    return true;
}

} // namespace bench
