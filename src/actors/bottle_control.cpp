// SPDX-License-Identifier: MIT
#include "actors/bottle_control.h"

#include <algorithm>
#include <cmath>

#include "actors/water_bottle.h"
#include "engine/core/engine.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/render/camera.h"
#include "engine/render/world_text.h"
#include "engine/scene/scene_object.h"
#include "framework/z_audio_mgr.h"
#include "framework/z_object_mgr.h"
#include "gameplay/game_scene.h"
#include "gameplay/platform_object.h"

namespace game {

namespace {
constexpr float kPi = 3.14159265f;

// Without an audio manager the sound is skipped, so callers need no check.
void Play(const engine::AudioClip* clip) {
    if (ZAudioMgr* audio = ZAudioMgr::Instance()) audio->PlaySFX(clip);
}
} // namespace

BottleLaunch BottleControl::LaunchFor(const BottleThrowSettings& s, float power, float g, float drag) {
    const float p = std::clamp(power, 0.0f, 1.0f);
    const float range = s.minRange + p * (s.maxRange - s.minRange);
    const float a = s.angle * kPi / 180;
    // The speed that carries the bottle `range` metres on flat ground at this angle.
    const float speed = std::sqrt(range * g / std::max(std::sin(2 * a), 0.05f));
    const float flight = 2 * speed * std::sin(a) / g;
    // The spin that makes `turns` turns over that flight against the angular drag.
    const float turn = 360 * s.turns;
    // Drag makes the spin decay exponentially; this is the time that the start spin, held
    // constant, would need for the same turn. A drag of 1 over 1.46 s gives about 0.77 s, so one
    // turn needs about 470 degrees per second. Zero drag takes the plain flight time, avoiding
    // 0/0.
    const float decay = drag > 0 ? (1 - std::exp(-drag * flight)) / drag : flight;
    return {{speed * std::cos(a), speed * std::sin(a)}, -turn / std::max(decay, 0.05f)};
}

engine::Vec2 BottleControl::ApexThrough(engine::Vec2 to, float angleDegrees, float g) {
    const float a = angleDegrees * kPi / 180;
    // y = x tan a - g x^2 / (2 v^2 cos^2 a) through `to` gives v^2; the apex follows from it.
    const float rise = to.x * std::tan(a) - to.y;
    if (to.x <= 0 || rise <= 0 || g <= 0) return to;
    const float v2 = g * to.x * to.x / (2 * std::cos(a) * std::cos(a) * rise);
    return {v2 * std::sin(a) * std::cos(a) / g, v2 * std::sin(a) * std::sin(a) / (2 * g)};
}

// With `holdFull` at 1.5, a hold of 0.75 s gives 0.5. A `holdFull` of zero or less makes every
// throw a full one instead of dividing by it.
float BottleControl::PowerAfter(double gameSeconds) const {
    if (m_throw.holdFull <= 0) return 1;
    return std::clamp(float(gameSeconds / double(m_throw.holdFull)), 0.0f, 1.0f);
}

void BottleControl::Start() {
    if (m_bottle) m_bottle->SetGravity(m_gravity);
}

void BottleControl::SetUpTry() {
    charging_ = false;
    power_ = 0;
    ++throws_; // a pending time-out belongs to the try before
    GameScene* gs = m_gameScene;
    if (!gs || !m_bottle) return;
    engine::SceneObject* current = gs->ResetPlatforms();
    // Every pooled platform shows its number.
    if (ZObjectMgr* pool = ZObjectMgr::Instance())
        for (const auto& [name, copies] : pool->containers())
            for (const auto& ref : copies)
                if (engine::SceneObject* platform = ref.get(); platform && platform->activeSelf())
                    if (auto* p = platform->GetComponent<PlatformObject>())
                        for (engine::SceneObject* child : platform->children())
                            if (auto* label = child->GetComponent<engine::WorldText>())
                                label->SetText(std::to_string(p->currentNumber));
    engine::SceneObject& bottle = m_bottle->object();
    engine::Tween::Cancel(bottle);
    bottle.transform().SetLocalRotation({});
    if (current)
        if (auto* p = current->GetComponent<PlatformObject>(); p && p->spawnArea)
            bottle.transform().SetPosition(p->spawnArea->transform().position());
    m_bottle->Reset();
    if (auto* body = bottle.GetComponent<engine::RigidBody2D>()) {
        body->SetVelocity({0, 0});
        body->SetAngularVelocity(0);
    }
    if (m_powerFill) m_powerFill->transform().SetLocalScale({0, 1, 1});
    if (m_water && current)
        m_water->transform().SetPosition({current->transform().position().x, m_water->transform().position().y, 0});
    FitCamera();
    PlaceCoin();
}

void BottleControl::PlaceCoin() {
    GameScene* gs = m_gameScene;
    if (!m_coin) return;
    const bool shown = gs && m_bottle && gs->m_targetPlatform && m_coinEveryLevels > 0 &&
                       gs->m_currentLevel >= 0 && gs->m_currentLevel % m_coinEveryLevels == 0;
    m_coin->SetActive(shown);
    if (!shown) return;
    // On the way a good throw takes: the top of the arc from the bottle to its place on the target.
    const engine::Vec3 from = m_bottle->object().transform().position();
    engine::Vec3 to = gs->m_targetPlatform->transform().position();
    if (auto* p = gs->m_targetPlatform->GetComponent<PlatformObject>(); p && p->spawnArea)
        to = p->spawnArea->transform().position();
    const auto* body = m_bottle->object().GetComponent<engine::RigidBody2D>();
    const float g = 9.81f * std::max(body ? body->gravityScale() : 1.0f, 0.01f);
    const engine::Vec2 apex = ApexThrough({to.x - from.x, to.y - from.y}, m_throw.angle, g);
    // The bottle turns about its centre of mass, which flies the plain arc: the coin hangs on that
    // arc, so the spinning bottle sweeps over it (the centre of mass lies inside the bottle).
    const engine::Vec2 mass = body ? body->centerOfMass() : engine::Vec2{};
    m_coin->transform().SetPosition(
        {from.x + mass.x + apex.x, from.y + mass.y + apex.y, m_coin->transform().position().z});
}

// The orthographic size is half the view's height, so the width seen is 2 * size * aspect. Bottle
// and target 6 m apart with margin 2.5 span 11 m; at aspect 0.5625 that needs about 9.78, which
// beats the minimum of 7. Without a target the bottle's own position stands in.
void BottleControl::FitCamera() {
    GameScene* gs = m_gameScene;
    if (!m_camera || !gs || !m_bottle) return;
    const engine::Vec3 from = m_bottle->object().transform().position();
    const engine::Vec3 to = gs->m_targetPlatform ? gs->m_targetPlatform->transform().position() : from;
    const float aspect = float(engine::Screen::width()) / float(std::max(1, engine::Screen::height()));
    const float span = std::fabs(to.x - from.x) + 2 * m_cameraMargin;
    const float ortho = std::max(m_cameraOrtho, span / (2 * std::max(aspect, 0.1f)));
    m_camera->SetOrthographicSize(ortho);
    const engine::Vec3 at{(from.x + to.x) / 2, std::max(from.y, to.y) + m_cameraLift, m_camera->transform().position().z};
    m_camera->object().transform().SetPosition(at);
}

void BottleControl::OnPress() {
    GameScene* gs = m_gameScene;
    if (!gs || !m_bottle || charging_) return;
    if (gs->m_ekState != KGAME_STATE::START && gs->m_ekState != KGAME_STATE::IDLE) return;
    if (gs->m_eState == GAME_STATE::RESULTS || m_bottle->isFlipped != 0) return;
    charging_ = true;
    pressTime_ = engine::Time::time();
    power_ = 0;
    gs->BeginTry();
    Play(gs->m_audioThrow);
    for (engine::SceneObject* o : {gs->m_objectEarned, gs->m_objectTutorial, gs->m_objectNoInternet})
        if (o) o->SetActive(false);
}

void BottleControl::Update() {
    if (!charging_) return;
    // A panel opened over the field ended the hold: nothing is thrown.
    if (m_gameScene && m_gameScene->m_ekState != KGAME_STATE::CHARGING) {
        charging_ = false;
        power_ = 0;
        if (m_powerFill) m_powerFill->transform().SetLocalScale({0, 1, 1});
        return;
    }
    power_ = PowerAfter(engine::Time::time() - pressTime_);
    if (m_powerFill) m_powerFill->transform().SetLocalScale({power_, 1, 1});
}

void BottleControl::OnRelease() {
    if (!charging_) return;
    if (m_gameScene && m_gameScene->m_ekState != KGAME_STATE::CHARGING) {
        charging_ = false; // the hold was ended under a panel
        return;
    }
    Throw(PowerAfter(engine::Time::time() - pressTime_));
}

// Needs no press before it and does not check the game state; OnRelease is the guarded way in.
void BottleControl::Throw(float power) {
    GameScene* gs = m_gameScene;
    if (!gs || !m_bottle) return;
    charging_ = false;
    power_ = std::clamp(power, 0.0f, 1.0f);
    auto* body = m_bottle->object().GetComponent<engine::RigidBody2D>();
    m_bottle->Flip();
    if (body) {
        // The floor on the gravity scale keeps g above zero, as LaunchFor divides by it.
        const float g = 9.81f * std::max(body->gravityScale(), 0.01f);
        const BottleLaunch launch = LaunchFor(m_throw, power_, g, body->angularDrag());
        body->SetVelocity(launch.velocity);
        body->SetAngularVelocity(launch.omega);
    }
    gs->m_ekState = KGAME_STATE::KICKED;
    gs->currentStrength = power_;
    Play(gs->m_audioKick);
    gs->IncreaseAttempts();
    if (gs->m_objectWatchVideo) gs->m_objectWatchVideo->SetActive(false);
    // A bottle that never settles (leaning on an edge, spinning on its side) is tested on the ground.
    const int throwNumber = ++throws_;
    // The control is looked up again when the call fires, as it may be gone by then. If this is
    // throw 5 and SetUpTry has since moved the counter to 6, the numbers differ and the call does
    // nothing.
    engine::Tween::DelayedCall(m_throw.timeout, [self = engine::ComponentRef<BottleControl>(this), throwNumber] {
        BottleControl* control = self.get();
        if (!control || control->throws_ != throwNumber || !control->m_gameScene || !control->m_bottle) return;
        if (control->m_gameScene->m_ekState == KGAME_STATE::KICKED) control->m_bottle->GroundedRoutine();
    });
}

} // namespace game
