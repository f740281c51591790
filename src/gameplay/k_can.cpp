// SPDX-License-Identifier: MIT
#include "gameplay/k_can.h"

#include "engine/physics/collider_2d.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/scene/scene_object.h"
#include "engine/core/static_reset.h"
#include "gameplay/game_scene.h"

namespace game {

static engine::StaticReset s_reset([] { KCan::instance = nullptr; });

void KCan::Awake() { instance = this; }

void KCan::OnDestroy() {
    if (instance == this) instance = nullptr;
}

engine::RigidBody2D* KCan::body() {
    if (!body_) body_ = GetComponent<engine::RigidBody2D>();
    return body_;
}

void KCan::Reset() {
    isGoingUp = true;
    dieCount = 0;
    scoreCount = 0;
    if (engine::RigidBody2D* b = body()) {
        b->SetKinematic(false);
        b->SetVelocity({0, 0});
        b->SetAngularVelocity(0);
    }
}

bool KCan::MayRest(float vx, float vy, float angularVelocity) {
    return !(angularVelocity > 0 || vx > 1 || vy > 1);
}

bool KCan::IsAtRest(float angle, float vx, float vy, float angularVelocity) {
    if (!MayRest(vx, vy, angularVelocity)) return false;
    // Upright or on a side; with angles in [0, 360) the first window is [0, 5), and 355..360 is not in it.
    const bool inWindow = (angle > -5 && angle < 5) || (angle > 175 && angle < 185) || (angle > 85 && angle < 95) ||
                          (angle > 265 && angle < 275);
    const bool still = (vx * vx + vy * vy) < 1e-10f && angularVelocity == 0;
    return inWindow || still;
}

void KCan::Update() {
    engine::RigidBody2D* b = body();
    if (!b) return;
    const engine::Vec2 v = b->velocity();
    GameScene* scene = GameScene::instance;
    if (scene && scene->m_ekState == KGAME_STATE::KICKED && !isGoingUp) {
        const float w = b->angularVelocity();
        // The angle (an arc tangent) is asked for only when the speeds leave a verdict possible.
        if (MayRest(v.x, v.y, w) && IsAtRest(transform().localEulerZ(), v.x, v.y, w)) {
            if (dieCount <= 0 && scoreCount > 0) scene->Score(1);
            else scene->Die();
        }
    }
    // After the judgement, so the first frame in which the can falls is never a judging frame.
    if (v.y < -0.1f) isGoingUp = false;
}

void KCan::OnCollisionEnter2D(const engine::Collision2D& collision) {
    m_sfxCan.PlaySFXRandomPitch();
    if (collision.gameObject && collision.gameObject->CompareTag("Die")) {
        if (GameScene::instance) GameScene::instance->Die();
        // Frozen where it touched, even when the try was already judged.
        if (engine::RigidBody2D* b = body()) b->SetKinematic(true);
    }
}

} // namespace game
