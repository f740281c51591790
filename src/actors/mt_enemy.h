// SPDX-License-Identifier: MIT
// A running figure of the runner play style: runs along the ground with its cheer text and props, dies
// when a dropping lands on it (scoring one, or two for a dropping on the middle) and is flung spinning.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"
#include "gameplay/running_enemy.h"

namespace engine {
class RigidBody2D;
class BoxCollider2D;
class SceneObject;
class WorldText;
} // namespace engine

namespace game {

enum class MTENEMY_STATES : int { IDLE = 0, RUN = 1, RUNFAST = 2, DIE = 3 };
enum class MTENEMY_ANIM_STATES : int {
    RUNNING = 0,
    SKATEBOARD = 1,
    UMBRELLA = 2,
    PLACKARD = 3,
    BIRD = 4,
    BOSS = 5,
    SKATEBOARD_UMBRELLA = 6
};

const char* Name(MTENEMY_STATES state);

class MTEnemy : public engine::Behaviour, public RunningEnemy {
public:
    // ---- editor-set ----
    const engine::AudioClip* m_audioDie = nullptr;
    engine::WorldText* m_textChant = nullptr;
    engine::SceneObject* m_objectUmbrella = nullptr;
    engine::SceneObject* m_objectSkateboard = nullptr;
    engine::SceneObject* m_objectPlackard = nullptr;
    engine::SceneObject* m_objectBird = nullptr;
    /// Worn on the head; replaced by the dropping that killed the enemy.
    engine::SceneObject* m_objectHair = nullptr;

    MTENEMY_STATES m_currentState = MTENEMY_STATES::IDLE;
    float m_moveSpeedMultiplier = 1;
    /// Vertical velocity, applied unscaled.
    float m_moveSpeedMultiplierVertical = 0;
    /// 1 = running left, -1 = running right.
    float m_moveDirection = 1;
    float m_currentScale = 1;
    /// 0 to 3: an escape past the side is a miss; any other value turns at the sides.
    int m_currentMode = 0;

    // ---- lifecycle ----
    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    // ---- entry points ----
    void Reset(int direction, float speed, float verticalSpeed, bool deleteHair) override;
    bool IsDown() const override { return m_currentState == MTENEMY_STATES::DIE; }
    void Die();
    void RunFast() { m_currentState = MTENEMY_STATES::RUNFAST; }
    void SetAnimState(MTENEMY_ANIM_STATES state);
    void SetPlackard(bool visible);
    void SetGriphon(bool visible);
    void SetMinMaxScale(float minScale, float maxScale);
    void SetChant(int currentbird);
    /// Room in the cheer's text for the longest cheer, so that no later cheer allocates.
    void ReserveChant();

    /// The cheer of a set (0 to 8) for a draw of RandInt(0, 5); none outside the sets.
    static const char* ChantText(int currentbird, int draw);
    /// The dropping that killed this enemy, if any.
    engine::SceneObject* ballObject() const { return ballObject_; }

    static constexpr float kTurnX = 5.6f, kEscapeX = 6.6f, kBandTop = -1.5f, kBandBottom = -5;

private:
    void MoveLeft();
    void MoveRight();
    void AtSide(float x, bool leftSide);
    void VerticalLimiter();
    engine::RigidBody2D* body();
    engine::BoxCollider2D* box();
    bool Playing() const;

    float m_moveSpeed = 2;
    engine::SceneObject* ballObject_ = nullptr;
    engine::RigidBody2D* body_ = nullptr;
    engine::BoxCollider2D* box_ = nullptr;
};

} // namespace game
