// SPDX-License-Identifier: MIT
#include "actors/runner_scene.h"

#include <algorithm>
#include <cmath>

#include "actors/ball.h"
#include "actors/mt_character.h"
#include "actors/mt_enemy.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/world_text.h"
#include "engine/core/random_source.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/storage/pref_store.h"
#include "engine/tween/easing.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_text.h"
#include "framework/z_audio_mgr.h"
#include "framework/z_camera_mgr.h"
#include "framework/z_game_mgr.h"
#include "framework/z_object_mgr.h"
#include "services/z_platform_center_mgr.h"
#include "services/z_service_screens.h"

namespace game {

namespace {

// Runs the play style as rounds in three states: START waits for the first press, IDLE is play,
// and RESULTS holds a miss until a delayed call begins the next round. PressDown and PressUp tell
// a tap from a hold by time, while Update turns a long press into a dive and counts down to the
// next enemy and ball. Score and Die take the outcomes and ignore calls outside IDLE, so a round
// ends once at most. Enemies and the ball are existing objects switched on and off, and the level
// is kept in the preferences between rounds.
void Shown(engine::SceneObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

void Text(engine::UiText* t, const std::string& text) {
    if (t) t->SetText(text);
}

void Tint(engine::UiText* t, engine::Color c) {
    if (t) t->SetColor(c);
}

/// The attention tween: up by 0.2 and back.
void PulseText(engine::UiText* t) {
    if (!t) return;
    engine::SceneObject& o = t->object();
    // A pulse can begin while the last one is still running. Cancelling that one and restoring
    // scale 1 keeps the new pulse from starting, and so ending, at a half-grown size.
    engine::Tween::Cancel(o);
    o.transform().SetLocalScale({1, 1, 1});
    engine::Tween::Scale(o, {1.2f, 1.2f, 1.2f}, 0.2f).SetLoopPingPong(1).SetEase(engine::Ease::IN_OUT_CUBIC);
}

void PlayClip(const engine::AudioClip* clip) {
    if (game::ZAudioMgr* audio = game::ZAudioMgr::Instance()) audio->PlaySFX(clip);
}

// Clears linear and angular motion so that an object placed again starts from rest instead of
// carrying on from its last use. An object without a body is left as it is.
void Still(engine::SceneObject& o) {
    if (auto* body = o.GetComponent<engine::RigidBody2D>()) {
        body->SetVelocity({0, 0});
        body->SetAngularVelocity(0);
    }
}

} // namespace

void RunnerScene::Awake() { GameScene::Awake(); }

void RunnerScene::Start() {
    m_CameraComponent = engine::Camera::main();
    m_currentHits = engine::Prefs::GetInt("Hit");
    m_currentPurchaseCount = engine::Prefs::GetInt("currentPurchaseCount");
    // A stored value below 1 counts as level 1, because the difficulty curves use level - 1 as
    // their number of steps. Writing it back keeps the stored level, which Score and PostBest
    // read, in agreement.
    m_currentLevel = std::max(1, engine::Prefs::GetInt(m_settings.levelKey));
    engine::Prefs::SetInt(m_settings.levelKey, m_currentLevel);
    // This style's own mode, for its board; signed in as in every style.
    if (m_fixedMode >= 0) m_currentMode = m_fixedMode;
    if (ZPlatformCenterMgr* center = ZPlatformCenterMgr::Instance()) center->Login();
    AddCoins(0, false); // shows the shared balance
    // Room made before play for what a runner coming onto the street would otherwise grow: its cheer.
    for (MTEnemy* e : m_crowd)
        if (e) e->ReserveChant();
    // Must follow the reading of the level, which the new round uses for the bird's speed limit
    // and the caption.
    NewRound();
}

// Falls in a straight line to a floor. With the default settings level 1 gives 2.6 s, level 5
// gives 2.0 s, and from level 13 on (2.6 - 1.8 = 0.8) the floor of 0.9 s holds.
float RunnerScene::SpawnInterval(int level) const {
    return std::max(m_settings.spawnIntervalMin,
                    m_settings.spawnIntervalBase - m_settings.spawnIntervalPerLevel * static_cast<float>(level - 1));
}

float RunnerScene::EnemySpeed(int level) const {
    return std::min(m_settings.enemySpeedCap,
                    m_settings.enemySpeedBase + m_settings.enemySpeedPerLevel * static_cast<float>(level - 1));
}

float RunnerScene::BirdMaxSpeed(int level) const {
    return std::min(m_settings.maxSpeedCap,
                    m_settings.maxSpeedBase + m_settings.maxSpeedPerLevel * static_cast<float>(level - 1));
}

// A struck enemy may still be active while it is flung away, but it no longer counts, so a strike
// makes room under maxAlive at once.
int RunnerScene::AliveEnemies() const {
    int n = 0;
    for (const MTEnemy* e : m_crowd)
        n += e && e->object().activeSelf() && e->m_currentState != MTENEMY_STATES::DIE;
    return n;
}

// Returns a reference, so the empty case needs a static string that outlives the call. The size is
// passed as the upper bound, which relies on the integer Range leaving that bound out.
const std::string& RunnerScene::Pick(const std::vector<std::string>& list) {
    static const std::string none;
    return list.empty() ? none : list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

void RunnerScene::ShowLevel() { Text(m_textLevel, m_settings.levelCaption + " " + std::to_string(m_currentLevel)); }

void RunnerScene::ShowScore() { Text(m_textScore, std::to_string(m_currentScore)); }

// Resets all but the level. Points gathered towards the next level are lost with the round: at the
// default 6 per level, a miss after 5 points means starting again from 0.
void RunnerScene::NewRound() {
    ++round_;
    m_eState = GAME_STATE::START;
    m_ekState = KGAME_STATE::IDLE;
    if (ZObjectMgr* pool = ZObjectMgr::Instance()) pool->ResetAll();
    for (MTEnemy* e : m_crowd)
        if (e) e->object().SetActive(false);
    m_listEnemies.clear();
    if (m_ball) {
        m_ball->Reset();
        m_ball->object().SetActive(false);
    }
    if (m_cake) {
        m_cake->transform().SetLocalPosition(m_cakeStart);
        m_cake->transform().SetLocalEulerZ(0);
        // Motion is cleared before the body is made dynamic again, so the cake does not leave its
        // start position with old speed.
        Still(*m_cake);
        if (auto* body = m_cake->GetComponent<engine::RigidBody2D>()) body->SetKinematic(false);
    }
    if (m_bird) {
        m_bird->transform().SetLocalPosition(m_birdStart);
        m_bird->transform().SetLocalEulerZ(0);
        m_bird->Reset();
        // StartPlay passes this limit to Run, so it has to be set for the current level before the
        // first press.
        m_bird->SetMaxSpeed(BirdMaxSpeed(m_currentLevel));
    }
    m_currentScore = 0;
    pointsThisLevel_ = 0;
    pressed_ = diving_ = false;
    // Update counts these timers down only in IDLE, so the delay runs from the first press and not
    // from the moment the round is set up.
    spawnTimer_ = m_settings.firstSpawnDelay;
    ballTimer_ = m_settings.ballInterval;
    ShowScore();
    ShowLevel();
    Tint(m_textScore, m_colorTextSuccess);
    Tint(m_textLevel, m_colorTextSuccess);
    Text(m_textMiss, "");
    Text(m_textTries2, "");
    Shown(m_objectMiss, false);
    Shown(m_objectHeadshot, false);
    Shown(m_objectSuccess, false);
    Shown(m_objectTutorial, true);
}

void RunnerScene::StartPlay() {
    m_eState = GAME_STATE::IDLE;
    Shown(m_objectTutorial, false);
    if (m_bird) m_bird->Run(m_bird->maxSpeed());
}

// The press that starts play is also an ordinary press: letting go quickly drops a dropping, and
// holding on dives.
void RunnerScene::PressDown() {
    if (m_eState == GAME_STATE::RESULTS) return;
    if (m_eState == GAME_STATE::START) StartPlay();
    pressed_ = true;
    diving_ = false;
    pressedAt_ = engine::Time::time();
}

void RunnerScene::PressUp() {
    if (!pressed_) return;
    pressed_ = false;
    if (m_eState != GAME_STATE::IDLE || !m_bird) return;
    // If no dive began, the release was a tap. diving_ stays true after Update has pulled a dive
    // up by itself, so releasing then neither drops anything nor pulls up twice.
    if (!diving_) m_bird->Poop();
    else if (m_bird->m_currentState == MTCHAR_STATES::SWOOP) m_bird->SwoopUp();
    diving_ = false;
}

void RunnerScene::Update() {
    if (engine::Engine::Current().input().GetKeyDown(engine::Key::BACK)) {
        // An open board or achievements screen closes first, as in the kick game.
        if (ZServiceScreens::CloseOpen()) {
            PlayClip(m_audioButton);
            return;
        }
        engine::Objects::LoadScene(m_backSceneIndex);
        return;
    }
    PlaceChants();
    const float dt = engine::Time::deltaTime();
    // Stands before the state check so that a ball still falling after a miss is cleared away
    // during RESULTS too.
    if (m_ball && m_ball->object().activeSelf() && m_ball->transform().position().y < m_settings.removeBelowY)
        m_ball->object().SetActive(false);
    if (m_eState != GAME_STATE::IDLE || !m_bird) return;
    // diving_ limits this to one Swoop for a press. With the default 0.18 s, a press at 10.00
    // dives in the first frame at or after 10.18.
    if (pressed_ && !diving_ && engine::Time::time() - pressedAt_ >= m_settings.holdSeconds) {
        m_bird->Swoop();
        diving_ = true;
    }
    // A dive that finds nobody turns back up before the pavement.
    if (m_bird->m_currentState == MTCHAR_STATES::SWOOP && m_bird->transform().localPosition().y < m_settings.pullUpY)
        m_bird->SwoopUp();
    spawnTimer_ -= dt;
    // The timer restarts even when the street is full, so a blocked enemy is skipped and not
    // queued up to arrive in a burst later.
    if (spawnTimer_ <= 0) {
        if (AliveEnemies() < m_settings.maxAlive) SpawnEnemy();
        spawnTimer_ = SpawnInterval(m_currentLevel);
    }
    // Below ballFromLevel the timer stands still, so a round that climbs to that level waits one
    // whole interval before its first ball.
    if (m_ball && m_currentLevel >= m_settings.ballFromLevel) {
        ballTimer_ -= dt;
        if (ballTimer_ <= 0) {
            SpawnBall();
            ballTimer_ = m_settings.ballInterval;
        }
    }
}

void RunnerScene::PlaceChants() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    // A cheer's box on the screen, from its line height and an average glyph width of the bold face.
    struct Shown {
        engine::WorldText* text;
        float x0, x1, y0, y1;
    };
    // Kept from frame to frame with their room, so placing the cheers allocates nothing.
    static thread_local std::vector<Shown> cheers;
    // Points into cheers, so it may be filled only after the sort, and cheers must not change
    // while it is in use.
    static thread_local std::vector<const Shown*> kept;
    cheers.clear();
    kept.clear();
    cheers.reserve(m_crowd.size());
    kept.reserve(m_crowd.size());
    const engine::Engine& e = engine::Engine::Current();
    const float w = float(e.screenWidth()), h = float(e.screenHeight());
    const float k = camera->PixelsPerUnit(e.screenHeight());
    for (MTEnemy* enemy : m_crowd) {
        engine::WorldText* t = enemy ? enemy->m_textChant : nullptr;
        if (!t || !t->object().activeInHierarchy() || t->text().empty()) continue;
        const engine::Vec2 at = camera->WorldToScreenPoint(t->transform().position());
        // Half the width and half the height in pixels. A size of 1 at 100 pixels per unit with 10
        // characters gives 330 and 60, a box of 660 by 120.
        const float half = 0.33f * t->size() * k * float(t->text().size()), tall = 0.6f * t->size() * k;
        cheers.push_back({t, at.x - half, at.x + half, at.y - tall, at.y + tall});
    }
    // The cheer nearest the middle of the screen speaks first.
    std::sort(cheers.begin(), cheers.end(), [w](const Shown& a, const Shown& b) {
        // Both sides are doubled to save halving: x0 + x1 is twice the box's centre and w twice
        // the middle. On a width of 1080, a box from 400 to 600 scores 80 and goes before one from
        // 700 to 900, which scores 520.
        return std::abs(a.x0 + a.x1 - w) < std::abs(b.x0 + b.x1 - w);
    });
    for (const Shown& c : cheers) {
        bool readable = c.x0 >= 0 && c.x1 <= w && c.y0 >= 0 && c.y1 <= h;
        for (const Shown* o : kept)
            if (readable && c.x0 < o->x1 && o->x0 < c.x1 && c.y0 < o->y1 && o->y0 < c.y1) readable = false;
        // Hidden by alpha and not by deactivation, because an inactive cheer would be passed over
        // above in the next frame and never shown again from here.
        c.text->SetAlpha(readable ? 1.0f : 0.0f);
        if (readable) kept.push_back(&c);
    }
}

// Takes the first inactive enemy of the crowd; when all are in use, nothing happens until the next
// turn of the timer.
void RunnerScene::SpawnEnemy() {
    for (size_t i = 0; i < m_crowd.size(); ++i) {
        MTEnemy* e = m_crowd[i];
        if (!e || e->object().activeSelf()) continue;
        const int direction = engine::Random::Range(0, 2) == 0 ? 1 : -1; // 1 runs left, from the right side
        engine::SceneObject& o = e->object();
        // Direction gives the side as well: 1 starts at x = 6.3 and -1 at x = -6.3 by default,
        // with y between -3.7 and -3.1.
        o.transform().SetLocalPosition(
            {static_cast<float>(direction) * m_settings.spawnX,
             m_settings.enemyY + engine::Random::Range(-m_settings.enemyYJitter, m_settings.enemyYJitter), 0});
        o.transform().SetLocalEulerZ(0);
        o.SetActive(true);
        Still(o);
        e->m_currentMode = engine::Random::Value() < m_settings.turningShare ? 4 : 0;
        e->Reset(direction, EnemySpeed(m_currentLevel), 0, true);
        e->SetMinMaxScale(m_settings.enemyScaleMin, m_settings.enemyScaleMax);
        if (!m_settings.propStates.empty()) {
            const int state = m_settings.propStates[static_cast<size_t>(
                engine::Random::Range(0, static_cast<int>(m_settings.propStates.size())))];
            e->SetAnimState(static_cast<MTENEMY_ANIM_STATES>(state));
        }
        // m_crowdFigures runs parallel to m_crowd, so the same index finds the enemy's own figure.
        // A shorter list or an empty entry just keeps the old sprite.
        if (i < m_crowdFigures.size() && m_crowdFigures[i] && !m_figureSprites.empty())
            if (auto* r = m_crowdFigures[i]->GetComponent<engine::SpriteRenderer>()) r->SetSprite(Pick(m_figureSprites));
        e->SetChant(engine::Random::Range(0, m_settings.chantSets));
        m_listEnemies.push_back(&o);
        return;
    }
}

// Expects m_ball to be set, which Update checks. A ball still in flight is taken back to the top,
// and Curve comes after Reset so that the reset cannot undo it.
void RunnerScene::SpawnBall() {
    engine::SceneObject& o = m_ball->object();
    o.transform().SetLocalPosition(
        {engine::Random::Range(m_settings.ballMinX, m_settings.ballMaxX), m_settings.ballStartY, 0});
    o.SetActive(true);
    Still(o);
    m_ball->Reset();
    if (engine::Random::Value() < m_settings.ballCurveShare) m_ball->Curve();
}

void RunnerScene::Score(int score) {
    if (m_eState != GAME_STATE::IDLE) return;
    m_currentScore += score;
    pointsThisLevel_ += score;
    ShowScore();
    PulseText(m_textScore);
    Tint(m_textMiss, m_colorTextCorrect);
    Text(m_textMiss, Pick(m_settings.hitMessages));
    AddCoins(score * m_settings.coinsPerStrike, true);
    // Surplus points are not carried over: with 6 per level, a strike worth 2 at 5 points raises
    // the level once and starts again from 0.
    if (pointsThisLevel_ >= m_settings.pointsPerLevel) {
        pointsThisLevel_ = 0;
        ++m_currentLevel;
        // The stored level only ever rises here, which is what lets PostBest send it as the best.
        if (engine::Prefs::GetInt(m_settings.levelKey) < m_currentLevel)
            engine::Prefs::SetInt(m_settings.levelKey, m_currentLevel);
        engine::Prefs::SaveSoon();
        ShowLevel();
        PulseText(m_textLevel);
        Text(m_textMiss, m_settings.levelUp);
        PlayClip(m_audioSuccess);
        if (m_bird) {
            m_bird->SetMaxSpeed(BirdMaxSpeed(m_currentLevel));
            m_bird->Success();
        }
    }
}

void RunnerScene::PostBest() {
    // The style's best level, as the kick game posts its mode's.
    ZGameMgr* mgr = ZGameMgr::instance;
    // The mode is the index into the boards, and the test for a negative one must come before the
    // cast to an unsigned size.
    if (!mgr || m_currentMode < 0 || size_t(m_currentMode) >= mgr->m_listLeaderboard.size()) return;
    const std::string& board = mgr->m_listLeaderboard[size_t(m_currentMode)].leaderboardAndroid;
    if (board.empty()) return;
    if (ZPlatformCenterMgr* center = ZPlatformCenterMgr::Instance())
        center->PostScore(engine::Prefs::GetInt(m_settings.levelKey), board);
}

void RunnerScene::Die() {
    if (m_eState != GAME_STATE::IDLE) return;
    // Set before anything else, so that a second enemy escaping during the same round, or a late
    // strike, is turned away by the state checks.
    m_eState = GAME_STATE::RESULTS;
    m_ekState = KGAME_STATE::RESULT;
    Judged();
    // Forgets a finger that is still down, so its release does nothing, even if the next round has
    // begun by then.
    pressed_ = diving_ = false;
    if (m_bird) m_bird->Die();
    Shown(m_objectMiss, true);
    Tint(m_textScore, m_colorTextMiss);
    Tint(m_textMiss, m_colorTextMiss);
    Text(m_textMiss, Pick(m_settings.missMessages));
    PulseText(m_textMiss);
    if (ZCameraMgr::instance) ZCameraMgr::instance->DoShake();
    PlayClip(m_audioDie);
    engine::Prefs::SaveSoon();
    PostBest();
    const int round = round_;
    // The call may outlast the scene or the round, so it holds a checked reference and a copy of
    // the round number. If round 3 ended but round_ is already 4, it does nothing.
    engine::Tween::DelayedCall(m_settings.restartDelay, [self = engine::ComponentRef<RunnerScene>(this), round] {
        RunnerScene* scene = self.get();
        if (scene && scene->round_ == round) scene->NewRound();
    });
}

} // namespace game
