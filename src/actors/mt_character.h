// SPDX-License-Identifier: MIT
// The flying bird of the runner play style: flies from side to side between a floor and a ceiling, dives
// onto running enemies and climbs back, and drops droppings from the object pool. It is driven from
// outside: its public actions are entry points for the scene's controls and timers.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/resources/resource_store.h"
#include "engine/scene/behaviour.h"
#include "framework/sfx_handler.h"

namespace engine {
class RigidBody2D;
class CircleCollider2D;
class SceneObject;
} // namespace engine

namespace game {

enum class MTCHAR_STATES : int {
    IDLE = 0,
    RUN = 1,
    RUNSTRAIGHT = 2,
    STEADY = 3,
    SWOOP = 4,
    SWOOPUP = 5,
    POOPRUN = 6,
    DIE = 7,
    SUCCESS = 8
};

const char* Name(MTCHAR_STATES state);

class MTCharacter : public engine::Behaviour {
public:
    static inline MTCharacter* instance = nullptr;

    // ---- editor-set ----
    engine::SceneObject* m_spriteObject = nullptr;
    engine::SceneObject* m_objectParticle = nullptr;
    engine::SceneObject* m_objectParticleChar = nullptr;
    engine::SceneObject* m_rootParticle = nullptr;
    const engine::AudioClip* m_audioSwoosh = nullptr;
    /// The variant: 1 flies level after every turn and keeps lower ceilings.
    int m_currentMode = 0;
    /// The dropping template; its name keys the pool.
    const engine::Prefab* m_prefabPoop = nullptr;
    engine::SceneObject* m_rootPoop = nullptr;
    SFXHandler m_sfxPoopSpawn;
    SFXHandler m_sfxPoopDie;
    engine::SceneObject* m_objectHairRoot = nullptr;
    /// Uniform scale; a negative X mirrors the bird.
    float m_defaultScale = 0.8f;

    MTCHAR_STATES m_currentState = MTCHAR_STATES::IDLE;

    // ---- lifecycle ----
    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnDestroy() override;

    // ---- entry points ----
    void Run(float maxSpeed);
    void RunStraight(float maxSpeed);
    void Success();
    void RandomSwoop() { Run(m_maxSpeed); }
    void Swoop();
    void SwoopUp();
    void SwoopUpReset();
    /// Moves to a height and hovers there; exactly -999 draws the height by level.
    void PoopRun(float forceVertical);
    void Poop();
    void PoopDie() { m_sfxPoopDie.PlaySFX(); }
    void Die();
    void Reset();
    void SetMaxSpeed(float maxSpeed);
    void SetDirection(int direction);
    void SetSpawnRange(float minRange, float maxRange);
    void AnimateDeathParticle(engine::SceneObject& enemyObject);

    // ---- read by the scene, the driver and the tests ----
    float moveDirection() const { return m_moveDirection; }
    float moveDirectionVertical() const { return m_moveDirectionVertical; }
    float maxFlight() const { return m_maxFlight; }
    float maxSpeed() const { return m_maxSpeed; }
    float speedMultiplier() const { return m_speedMultiplier; }
    float targetVertical() const { return m_targetVertical; }
    bool hasSpawned() const { return m_hasSpawned; }
    MTCHAR_STATES nextState() const { return m_nextState; }

    /// Upper bound of a random hover height at a level.
    static float PoopRunCeiling(int level);
    /// Whether a strike at bird x `bx` on an enemy at `ex` running in direction `d` is a headshot.
    static bool IsHeadshot(float d, float bx, float ex);

    static constexpr float kSideX = 5.6f, kCeiling = 9, kFloor = -1;

private:
    void MoveLeft();
    void MoveRight();
    void Turned();
    void MoveUp();
    void MoveDown();
    void MoveUpPoop();
    void MoveDownPoop();
    void Swoosh();
    void Face(float x);
    void Fly(float vx, float vy);
    void PlayEffect(engine::SceneObject* effect, engine::Vec3 at, bool start);
    engine::RigidBody2D* body();
    engine::CircleCollider2D* circle();

    MTCHAR_STATES m_nextState = MTCHAR_STATES::IDLE;
    float m_moveSpeed = 5;
    float m_moveSpeedVertical = 3;
    float m_moveDirection = 1;
    float m_moveDirectionVertical = 1;
    float m_speedMultiplier = 1;
    float m_swoopSpeed = -22;
    float m_maxFlight = 9;
    float m_minSpawnRange = 0;
    float m_maxSpawnRange = 10;
    float m_maxSpeed = 1.5f;
    bool m_hasSpawned = false;
    float m_targetVertical = 0;
    engine::RigidBody2D* body_ = nullptr;
    engine::CircleCollider2D* circle_ = nullptr;
    bool warnedNoCollider_ = false;
};

} // namespace game
