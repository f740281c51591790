// SPDX-License-Identifier: MIT
#include "actors/water_bottle.h"

#include "engine/core/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/scene/scene_object.h"
#include "engine/core/static_reset.h"
#include "gameplay/game_scene.h"
#include "gameplay/platform_object.h"

namespace game {

// Carries one bottle through its flip phases. Flip releases it, a collision with a platform ahead
// moves it to phase 2, and Update then waits until spin and tilt pass CanLand. Land scores through
// the game scene, and Reset returns the bottle to phase 0, ready for the next Flip. Other
// colliders reach the same bottle through Instance and may change its phase.
static engine::StaticReset s_reset([] { WaterBottle::Instance = nullptr; });

void WaterBottle::Awake() { Instance = this; }

void WaterBottle::OnDestroy() {
    // Another bottle may have taken over Instance by now; its pointer must survive this one's end.
    if (Instance == this) Instance = nullptr;
}

engine::RigidBody2D* WaterBottle::Body() const { return object().GetComponent<engine::RigidBody2D>(); }

PlatformObject* WaterBottle::PlatformOf(const engine::Collision2D& collision) {
    // The touched object is asked first, then the object holding its rigid body, which covers a
    // collider placed on a child of the platform.
    if (collision.gameObject)
        if (auto* p = collision.gameObject->GetComponent<PlatformObject>()) return p;
    if (collision.rigidbody) return collision.rigidbody->object().GetComponent<PlatformObject>();
    return nullptr;
}

// Angles wrap at 360, so upright is near both ends of the range. A spin of 50 at angle 345 passes
// in ordinary modes but fails in mode 7, which would take a spin of 4 at 355.
bool WaterBottle::CanLand(int mode, float omega, float z) {
    if (mode == 7) return -5 < omega && omega < 5 && (z < 10 || z > 350);
    return -60 < omega && omega < 60 && (z < 20 || z > 340);
}

void WaterBottle::Flip() {
    isFlipped = 1;
    if (auto* body = Body()) body->SetKinematic(false);
    // With the box off, the bottle can leave its platform without that contact being judged as a
    // landing in phase 1.
    if (auto* box = object().GetComponent<engine::BoxCollider2D>()) box->SetEnabled(false);
    // The bottle may be destroyed within the delay, so the reference is checked when the call
    // fires.
    engine::Tween::DelayedCall(0.2f, [self = engine::ComponentRef<WaterBottle>(this)] {
        if (WaterBottle* bottle = self.get()) bottle->EnableColliders();
    });
}

void WaterBottle::EnableColliders() {
    if (auto* box = object().GetComponent<engine::BoxCollider2D>()) box->SetEnabled(true);
}

void WaterBottle::SetGravity(float gravityValue) {
    auto* body = Body();
    if (!body) return;
    body->SetGravityScale(gravityValue);
    body->SetAngularDrag(gravityValue == 8 ? 1.0f : 0.4f);
}

void WaterBottle::OnCollisionEnter2D(const engine::Collision2D& collision) {
    GameScene* gs = GameScene::instance;
    if (!gs) return;
    if (collision.gameObject && collision.gameObject->tag() == "Die") {
        gs->Die();
        isFlipped = 3;
        return;
    }
    // Platform touches count only in the air, so bouncing on the platform in phase 2 is not judged
    // again.
    if (isFlipped != 1) return;
    engine::Log::Info("Water Bottle");
    PlatformObject* platform = PlatformOf(collision);
    if (!platform) return;
    // At level 5 a platform numbered 5 or lower is a miss; 6 or higher lets the bottle settle.
    if (gs->GetLevel() >= platform->currentNumber) {
        gs->Die();
        engine::Log::Info("Flip 0");
        return;
    }
    // A moving platform stops where it is once the touch counts.
    if (platform->isMoving != MOVESTATES::STATIC) engine::Tween::Cancel(platform->object());
    isFlipped = 2;
    engine::Log::Info("Flip 2");
    if (gs->GetLevel() < 1000) {
        if (auto* body = Body()) {
            // Halving spin and speed helps the bottle come within the CanLand limits sooner.
            body->SetAngularVelocity(body->angularVelocity() / 2);
            body->SetVelocity(body->velocity() * 0.5f);
        }
    }
}

void WaterBottle::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.object().tag() != "Coin") return;
    other.object().SetActive(false);
    if (GameScene* gs = GameScene::instance) gs->AddCoins(1, true);
}

void WaterBottle::Update() {
    if (isFlipped != 2) return;
    GameScene* gs = GameScene::instance;
    auto* body = Body();
    if (!gs || !body) return;
    if (CanLand(gs->GetMode(), body->angularVelocity(), transform().localEulerZ())) Land();
}

void WaterBottle::Land() {
    GameScene* gs = GameScene::instance;
    // Update goes on testing in phase 2 even after a miss, so a bottle that settles during the
    // results must not score.
    if (!gs || gs->m_eState == GAME_STATE::RESULTS) return;
    Score();
    if (auto* body = Body()) {
        body->SetAngularVelocity(0);
        body->SetVelocity({0, 0});
    }
    // The shorter way back to upright.
    const float z = transform().localEulerZ();
    // From 345 the target is 360, a turn of 15 degrees; a target of 0 would swing it back through
    // 345.
    engine::Tween::RotateZ(object(), z > 180 ? 360.0f : 0.0f, 0.2f);
}

void WaterBottle::Score() {
    if (GameScene* gs = GameScene::instance) gs->Score(1);
    // Reset follows the report and leaves phase 2, so Update cannot score the same landing again.
    if (Instance) Instance->Reset();
}

void WaterBottle::Reset() {
    auto* body = Body();
    if (body) body->SetCenterOfMass({0, -0.5f});
    if (GameScene* gs = GameScene::instance) gs->MoveCamera(transform());
    isFlipped = 0;
    // Kinematic holds the bottle in place until Flip makes it dynamic again.
    if (body) body->SetKinematic(true);
    engine::Log::Info("Reset");
}

void WaterBottle::GroundedRoutine() {
    if (isGrounded > 1) {
        if (GameScene* gs = GameScene::instance) gs->Die();
    } else {
        engine::Log::Info("Score");
    }
}

} // namespace game
