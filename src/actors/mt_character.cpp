// SPDX-License-Identifier: MIT
#include "actors/mt_character.h"

#include "actors/mt_enemy.h"
#include "engine/core/logger.h"
#include "engine/core/random_source.h"
#include "engine/core/static_reset.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_animator.h"
#include "engine/scene/scene_object.h"
#include "framework/z_audio_mgr.h"
#include "framework/z_object_mgr.h"
#include "gameplay/game_scene.h"

namespace game {

// Drives the bird as a state machine: entry points such as Swoop, SwoopUp and PoopRun set
// m_currentState, and Update turns that state into a velocity each frame. A dive has no end in
// Update; striking an enemy calls SwoopUp, and the climb levels out once the bird passes
// m_maxFlight. In DIE Update does nothing, and Reset brings the bird back into play. Start
// registers the dropping template with the pool under the name that Poop later spawns by. Scores
// and deaths go to GameScene::instance, and the code tolerates its absence.
static engine::StaticReset s_reset([] { MTCharacter::instance = nullptr; });

const char* Name(MTCHAR_STATES state) {
    switch (state) {
    case MTCHAR_STATES::IDLE: return "IDLE";
    case MTCHAR_STATES::RUN: return "RUN";
    case MTCHAR_STATES::RUNSTRAIGHT: return "RUNSTRAIGHT";
    case MTCHAR_STATES::STEADY: return "STEADY";
    case MTCHAR_STATES::SWOOP: return "SWOOP";
    case MTCHAR_STATES::SWOOPUP: return "SWOOPUP";
    case MTCHAR_STATES::POOPRUN: return "POOPRUN";
    case MTCHAR_STATES::DIE: return "DIE";
    case MTCHAR_STATES::SUCCESS: return "SUCCESS";
    }
    return "?";
}

namespace {

// Without a scene the bird acts as at level 0: climbs end in level flight and random hover heights
// stop at 7.
int Level() { return GameScene::instance ? GameScene::instance->GetLevel() : 0; }

// No scene counts as START, so Turned leaves m_hasSpawned alone while collisions are still
// handled.
GAME_STATE PlayState() { return GameScene::instance ? GameScene::instance->m_eState : GAME_STATE::START; }

engine::SpriteAnimator* AnimatorOf(engine::SceneObject* o) {
    return o ? o->GetComponent<engine::SpriteAnimator>() : nullptr;
}

} // namespace

// Looked up on first use and then kept; a failed lookup is tried again on the next call.
engine::RigidBody2D* MTCharacter::body() {
    if (!body_) body_ = GetComponent<engine::RigidBody2D>();
    return body_;
}

engine::CircleCollider2D* MTCharacter::circle() {
    if (!circle_) circle_ = GetComponent<engine::CircleCollider2D>();
    return circle_;
}

// The check matters when a newer bird has already claimed the pointer in its own Start.
void MTCharacter::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Leaves m_currentState as it is, so a bird still in IDLE does not move until an entry point is
// called. Direction 1 means left, -1 right.
void MTCharacter::Start() {
    m_moveDirection = 1;
    m_moveDirectionVertical = -1;
    instance = this;
    m_nextState = MTCHAR_STATES::RUN;
    m_hasSpawned = false;
    if (!m_prefabPoop) {
        engine::Log::Warning("MTCharacter: no dropping template is set; the bird drops nothing");
        return;
    }
    if (ZObjectMgr* pool = ZObjectMgr::Instance()) pool->AddNewObject(m_prefabPoop->name, 20, m_rootPoop);
}

void MTCharacter::Update() {
    switch (m_currentState) {
    case MTCHAR_STATES::RUN:
    case MTCHAR_STATES::RUNSTRAIGHT:
    case MTCHAR_STATES::SUCCESS:
        if (m_moveDirection == 1) MoveLeft();
        else MoveRight();
        // The 0 set by RunStraight also ends up in MoveDown, which does nothing until the bird is
        // below kFloor and then sends it climbing.
        if (m_moveDirectionVertical == 1) MoveUp();
        else MoveDown();
        break;
    case MTCHAR_STATES::SWOOP: Fly(0, m_swoopSpeed); break;
    case MTCHAR_STATES::SWOOPUP:
        // m_swoopSpeed is negative (-22), so its negation climbs at 22.
        Fly(0, -m_swoopSpeed);
        if (transform().localPosition().y > m_maxFlight) {
            // Weaving flight needs both a level above 3 and a RUN drawn by SwoopUp; at level 3
            // even a drawn RUN becomes level flight.
            if (Level() > 3 && m_nextState == MTCHAR_STATES::RUN) Run(m_maxSpeed);
            else RunStraight(m_maxSpeed);
        }
        break;
    case MTCHAR_STATES::POOPRUN:
        if (m_moveDirectionVertical == 1) MoveUpPoop();
        else if (m_moveDirectionVertical == -1) MoveDownPoop();
        break;
    default: break;
    }
}

void MTCharacter::Fly(float vx, float vy) {
    if (engine::RigidBody2D* b = body()) b->SetVelocity({vx, vy});
}

void MTCharacter::Swoosh() {
    if (ZAudioMgr* audio = ZAudioMgr::Instance()) audio->PlaySFX(m_audioSwoosh);
}

void MTCharacter::Face(float x) { transform().SetLocalScale({x, m_defaultScale, m_defaultScale}); }

void MTCharacter::MoveLeft() {
    Fly(-(m_moveSpeed * m_speedMultiplier), m_speedMultiplier * m_moveSpeedVertical * m_moveDirectionVertical);
    Face(-m_defaultScale);
    if (transform().localPosition().x < -kSideX) {
        m_moveDirection = -1;
        Swoosh();
        Turned();
    }
}

void MTCharacter::MoveRight() {
    Fly(m_moveSpeed * m_speedMultiplier, m_speedMultiplier * m_moveSpeedVertical * m_moveDirectionVertical);
    Face(m_defaultScale);
    if (transform().localPosition().x > kSideX) {
        m_moveDirection = 1;
        Swoosh();
        Turned();
    }
}

// Runs after each side turn but acts only in mode 1, where it ends weaving. A bird already flying
// level keeps its speed, because RunStraight returns early.
void MTCharacter::Turned() {
    if (m_currentMode != 1) return;
    const GAME_STATE s = PlayState();
    if (!m_hasSpawned && s != GAME_STATE::START && s != GAME_STATE::RESULTS) m_hasSpawned = true;
    RunStraight(m_maxSpeed);
}

void MTCharacter::MoveUp() {
    if (transform().localPosition().y > kCeiling) {
        m_moveDirectionVertical = -1;
        Swoosh();
    }
}

void MTCharacter::MoveDown() {
    if (transform().localPosition().y < kFloor) {
        m_moveDirectionVertical = 1;
        Swoosh();
    }
}

void MTCharacter::MoveUpPoop() {
    if (transform().localPosition().y > m_targetVertical) {
        // Direction 0 makes Update call neither hover move from now on, so the zero velocity set
        // here is what holds the bird in place.
        m_moveDirectionVertical = 0;
        Swoosh();
        Fly(0, 0);
    } else {
        Fly(0, 10);
    }
}

void MTCharacter::MoveDownPoop() {
    if (transform().localPosition().y < m_targetVertical) {
        m_moveDirectionVertical = 0;
        Swoosh();
        Fly(0, 0);
    } else {
        Fly(0, -10);
    }
}

// Draws a new speed only on entering the state; calling it again while in RUN changes nothing,
// even with another maxSpeed.
void MTCharacter::Run(float maxSpeed) {
    if (m_currentState == MTCHAR_STATES::RUN) return;
    transform().SetLocalEulerZ(0);
    Face(m_defaultScale);
    m_speedMultiplier = engine::Random::Range(1.0f, maxSpeed);
    m_moveDirectionVertical = engine::Random::Range(0, 100) > 50 ? 1.0f : -1.0f;
    m_currentState = MTCHAR_STATES::RUN;
}

void MTCharacter::RunStraight(float maxSpeed) {
    if (m_currentState == MTCHAR_STATES::RUNSTRAIGHT) return;
    transform().SetLocalEulerZ(0);
    Face(m_defaultScale);
    m_speedMultiplier = engine::Random::Range(1.0f, maxSpeed);
    m_moveDirectionVertical = 0;
    m_currentState = MTCHAR_STATES::RUNSTRAIGHT;
}

void MTCharacter::Success() {
    if (m_currentState == MTCHAR_STATES::SUCCESS) return;
    transform().SetLocalEulerZ(0);
    Face(m_defaultScale);
    m_speedMultiplier = engine::Random::Range(1.0f, 2.0f);
    m_moveDirectionVertical = engine::Random::Range(0, 100) > 50 ? 1.0f : -1.0f;
    m_currentState = MTCHAR_STATES::SUCCESS;
}

// Refused while dead, so a late control press cannot restart the bird.
void MTCharacter::Swoop() {
    if (m_currentState == MTCHAR_STATES::SWOOP || m_currentState == MTCHAR_STATES::DIE) return;
    Swoosh();
    transform().SetLocalEulerZ(-90);
    Face(m_defaultScale);
    m_currentState = MTCHAR_STATES::SWOOP;
}

void MTCharacter::SwoopUp() {
    if (m_currentState == MTCHAR_STATES::SWOOPUP) return;
    const int a = engine::Random::Range(0, 100);
    // This branch draws no height, so the climb ends at the m_maxFlight left by an earlier one.
    if (a > 50) {
        m_moveDirectionVertical = -1;
        m_nextState = MTCHAR_STATES::RUN;
    } else {
        m_nextState = MTCHAR_STATES::RUNSTRAIGHT;
        // Draws of 31 to 50 aim for the top 2 units of the spawn range, lower ones for its bottom
        // 3: with the default 0 to 10 that is 8 to 10 or 0 to 3.
        m_maxFlight = a > 30 ? engine::Random::Range(m_maxSpawnRange - 2, m_maxSpawnRange)
                             : engine::Random::Range(m_minSpawnRange, m_minSpawnRange + 3);
    }
    // Overrides whichever branch ran above, so mode 1 always levels out, at a height drawn up to
    // 6.
    if (m_currentMode == 1) {
        m_maxFlight = engine::Random::Range(m_minSpawnRange, 6.0f);
        m_nextState = MTCHAR_STATES::RUNSTRAIGHT;
    }
    if (engine::RigidBody2D* b = body()) b->SetGravityScale(0);
    Swoosh();
    transform().SetLocalEulerZ(90);
    Face(m_defaultScale);
    m_currentState = MTCHAR_STATES::SWOOPUP;
}

// A silent climb to a fixed height of 4 that leaves the gravity scale untouched.
void MTCharacter::SwoopUpReset() {
    if (m_currentState == MTCHAR_STATES::SWOOPUP) return;
    m_nextState = MTCHAR_STATES::RUNSTRAIGHT;
    m_maxFlight = 4;
    transform().SetLocalEulerZ(90);
    Face(m_defaultScale);
    m_currentState = MTCHAR_STATES::SWOOPUP;
}

float MTCharacter::PoopRunCeiling(int level) {
    if (level > 25) return 10;
    if (level >= 11) return 9;
    if (level >= 6) return 8;
    return 7;
}

void MTCharacter::PoopRun(float forceVertical) {
    // The sentinel is compared exactly. At level 12, for example, the height is drawn between -1
    // and 9.
    if (forceVertical == -999) forceVertical = engine::Random::Range(-1.0f, PoopRunCeiling(Level()));
    m_targetVertical = forceVertical;
    const float y = transform().localPosition().y;
    if (y < m_targetVertical) m_moveDirectionVertical = 1;
    else if (y > m_targetVertical) m_moveDirectionVertical = -1;
    // No check for DIE here: Reset relies on this to take a dead bird back into play.
    m_currentState = MTCHAR_STATES::POOPRUN;
}

void MTCharacter::Poop() {
    if (m_currentState == MTCHAR_STATES::DIE || !m_prefabPoop || !m_objectHairRoot) return;
    ZObjectMgr* pool = ZObjectMgr::Instance();
    if (!pool) return;
    const engine::Vec3 at = m_objectHairRoot->transform().position();
    engine::SceneObject& drop = pool->Spawn2D(m_prefabPoop->name, {at.x, at.y});
    drop.SetParent(m_rootPoop);
    drop.transform().SetLocalEulerZ(0);
    // MTEnemy switches the collider off and makes the body kinematic when a dropping lands on it,
    // so a reused one needs both restored.
    if (auto* c = drop.GetComponent<engine::BoxCollider2D>()) {
        c->SetEnabled(true);
    } else if (!warnedNoCollider_) {
        // A template without its collider falls through everything; say so once.
        warnedNoCollider_ = true;
        engine::Log::Warning("MTCharacter: the dropping template '" + m_prefabPoop->name + "' has no box collider");
    }
    if (auto* b = drop.GetComponent<engine::RigidBody2D>()) b->SetKinematic(false);
    // The pool placed it by local coordinates.
    drop.transform().SetPosition(at);
    drop.transform().SetLocalScale({0.7f, 0.7f, 0.7f});
    // The scene's pointer moves to the newest dropping on each call.
    if (GameScene::instance) GameScene::instance->m_objectBall = &drop;
    m_sfxPoopSpawn.PlaySFX();
}

// Undoes Die: the body moves again, the collider is back on, and the bird heads for height 3 to
// hover.
void MTCharacter::Reset() {
    if (engine::RigidBody2D* b = body()) b->SetKinematic(false);
    PoopRun(3);
    m_hasSpawned = false;
    if (engine::CircleCollider2D* c = circle()) c->SetEnabled(true);
    if (engine::SpriteAnimator* a = AnimatorOf(m_spriteObject)) a->SetRecorderMode(false);
    if (m_objectParticle) m_objectParticle->SetActive(false);
}

void MTCharacter::Die() {
    if (m_currentState == MTCHAR_STATES::DIE) return;
    if (engine::RigidBody2D* b = body()) b->SetKinematic(true);
    if (engine::CircleCollider2D* c = circle()) c->SetEnabled(false);
    m_currentState = MTCHAR_STATES::DIE;
    // Modes other than 0 and 2 leave the animator alone and show the effect without an explicit
    // Play.
    const bool plain = m_currentMode == 0 || m_currentMode == 2;
    if (plain)
        if (engine::SpriteAnimator* a = AnimatorOf(m_spriteObject)) a->SetRecorderMode(true);
    if (m_rootParticle) PlayEffect(m_objectParticleChar, m_rootParticle->transform().position(), plain);
}

// Old particles are cleared before the move, and Play comes after activation so that it acts on an
// active object.
void MTCharacter::PlayEffect(engine::SceneObject* effect, engine::Vec3 at, bool start) {
    if (!effect) return;
    auto* particles = effect->GetComponent<engine::ParticleSystem>();
    if (particles) particles->Clear();
    effect->transform().SetPosition(at);
    effect->SetActive(true);
    if (start && particles) particles->Play();
}

void MTCharacter::AnimateDeathParticle(engine::SceneObject& enemyObject) {
    PlayEffect(m_objectParticle, enemyObject.transform().position(), true);
}

// Mode 1 gets 80 percent, so 1.5 becomes 1.2. The flight speed changes only at the next draw in
// Run or RunStraight.
void MTCharacter::SetMaxSpeed(float maxSpeed) { m_maxSpeed = m_currentMode == 1 ? maxSpeed * 0.8f : maxSpeed; }

// Turns the picture only. Here 1 faces the way MoveRight does, whereas m_moveDirection 1 means
// left, and the next MoveLeft or MoveRight overwrites it.
void MTCharacter::SetDirection(int direction) {
    const float d = static_cast<float>(direction);
    transform().SetLocalScale({m_defaultScale * d, m_defaultScale, m_defaultScale});
}

void MTCharacter::SetSpawnRange(float minRange, float maxRange) {
    m_minSpawnRange = minRange;
    m_maxSpawnRange = maxRange;
}

// MTEnemy runs left when d is 1, so the window reaches 0.5 behind the runner and 0.05 ahead: at ex
// 2 the bird must be between 1.95 and 2.5. A d of 0 never counts.
bool MTCharacter::IsHeadshot(float d, float bx, float ex) {
    if (d > 0) return ex - 0.05f < bx && bx < ex + 0.5f;
    if (d < 0) return ex - 0.5f < bx && bx < ex + 0.05f;
    return false;
}

void MTCharacter::OnCollisionEnter2D(const engine::Collision2D& collision) {
    engine::SceneObject* other = collision.gameObject;
    if (!other || m_currentState == MTCHAR_STATES::DIE || PlayState() == GAME_STATE::RESULTS) return;
    GameScene* gs = GameScene::instance;
    if (other->CompareTag("Die")) {
        // Only the scene is told; this handler does not put the bird into DIE itself.
        if (gs) gs->Die();
        return;
    }
    if (!other->CompareTag("Enemy")) return;
    SwoopUp();
    // Stays 0 for an Enemy without the component, which makes the strike an ordinary one worth 1
    // point.
    float d = 0;
    if (const MTEnemy* enemy = other->GetComponent<MTEnemy>()) d = enemy->m_moveDirection;
    else engine::Log::Warning("MTCharacter: '" + other->name() + "' is tagged Enemy but is no runner enemy");
    const engine::Vec3 bird = transform().position();
    if (IsHeadshot(d, bird.x, other->transform().position().x)) {
        if (gs) gs->Score(2);
        if (gs) gs->HitHeadshot(bird);
    } else if (gs) {
        gs->Score(1);
    }
    if (m_rootParticle) PlayEffect(m_objectParticle, m_rootParticle->transform().position(), true);
    m_hasSpawned = false;
}

} // namespace game
