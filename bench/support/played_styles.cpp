// SPDX-License-Identifier: MIT
#include "support/played_styles.h"

#include <algorithm>
#include <cmath>

#include "actors/mt_enemy.h"
#include "actors/runner_scene.h"
#include "actors/water_bottle.h"
#include "economy/z_rewards_mgr.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_button.h"
#include "gameplay/game_scene.h"
#include "gameplay/k_can.h"
#include "gameplay/k_score_checker.h"
#include "gameplay/platform_object.h"

namespace bench {
namespace {

using T = engine::InputEvent::Type;

constexpr int FramesOf(double seconds) { return static_cast<int>(seconds / kFrameSeconds + 0.5); }

// Where the play control is: the middle of its rectangle on the screen, as a finger would press it.
engine::Vec2 PlayControl(engine::Engine& e) {
    if (engine::SceneObject* play = e.scenes().Find("PlayControl"))
        if (auto* rt = play->GetComponent<engine::RectTransform>()) return rt->screenRect().center();
    return {static_cast<float>(e.screenWidth()) / 2, static_cast<float>(e.screenHeight()) / 2};
}

// Presses the active button named `name`, as a tap on it would; false when none is shown.
bool Click(engine::Engine& e, const std::string& name) {
    e.ui().UpdateLayout();
    for (engine::UiButton* button : e.scenes().FindObjectsOfType<engine::UiButton>()) {
        if (button->object().name() != name || !button->IsInteractable()) continue;
        button->InvokePointerDown();
        button->InvokeClick();
        return true;
    }
    return false;
}

bool ShopOpen() {
    const game::ZRewardsMgr* rewards = game::ZRewardsMgr::instance;
    return rewards && rewards->m_objectShop && rewards->m_objectShop->activeInHierarchy();
}

// The target zone of the cup now shown.
engine::SceneObject* Cup(engine::Engine& e) {
    for (game::KScoreChecker* zone : e.scenes().FindObjectsOfType<game::KScoreChecker>())
        if (zone->object().activeInHierarchy()) return &zone->object();
    return nullptr;
}

// The spawn spots of the platform the bottle stands on and of the next one, when shown.
struct Platforms {
    engine::SceneObject *current = nullptr, *target = nullptr;
};
Platforms PlatformsAt(engine::Engine& e, int level) {
    Platforms p;
    for (game::PlatformObject* o : e.scenes().FindObjectsOfType<game::PlatformObject>()) {
        if (!o->spawnArea || !o->object().activeInHierarchy()) continue;
        if (o->currentNumber == level + 1) p.target = o->spawnArea;
        if (o->currentNumber == level) p.current = o->spawnArea;
    }
    return p;
}

} // namespace

// The preferences on disk: a landing's saves are then the real ones, written and flushed.
GameOnDisk::GameOnDisk(int scene, Drawing drawing) : game(QuietConfig(dir.path()), scene, drawing) {}

// ---- the kick game ----

KickPlayer::KickPlayer(Drawing drawing) : disk_(content::kGameScene, drawing) { Snapshot(); }

void KickPlayer::Snapshot() {
    const game::GameScene& gs = *game::GameScene::instance;
    state_ = static_cast<int>(gs.m_ekState);
    score_ = gs.m_currentScore;
}

bool KickPlayer::Act() {
    engine::Engine& e = engine();
    game::GameScene& gs = *game::GameScene::instance;
    // The shop opens by itself after a miss once the next kicker is affordable: closed again, as a
    // player who saves their coins would.
    if (ShopOpen()) return Click(e, "btn_back");
    switch (phase_) {
    case Phase::WAIT:
        if (gs.m_ekState != game::KGAME_STATE::IDLE && gs.m_ekState != game::KGAME_STATE::START) return false;
        // Low on the ground, clear of the reward button (a press there would open its offer instead).
        e.input().Push({T::POINTER_DOWN, {540, 1800}});
        static constexpr double kHolds[] = {1.0, 1.5, 2.5, 2.0, 3.2, 1.2};
        holdLeft_ = FramesOf(kHolds[kicks_ % 6]);
        aimed_ = kicks_ % 2 == 1;
        dropped_ = false;
        ++kicks_;
        phase_ = Phase::HOLD;
        return true;
    case Phase::HOLD:
        if (--holdLeft_ > 0 && gs.m_ekState == game::KGAME_STATE::CHARGING) return false;
        e.input().Push({T::POINTER_UP, {540, 1800}});
        phase_ = Phase::FLY;
        return true;
    case Phase::FLY:
        if (gs.m_ekState != game::KGAME_STATE::KICKED) {
            phase_ = Phase::WAIT; // judged (or the press was refused): the next kick when the game is ready
            return false;
        }
        if (aimed_ && !dropped_ && !game::KCan::instance->isGoingUp) {
            // Dropped upright just above the middle of the cup, still: it falls in and settles there.
            if (engine::SceneObject* cup = Cup(e)) {
                engine::SceneObject& can = *gs.m_objectCan;
                can.transform().SetPosition(cup->transform().position() + engine::Vec3{0, 0.2f, 0});
                can.transform().SetLocalEulerZ(0);
                auto* body = can.GetComponent<engine::RigidBody2D>();
                body->SetVelocity({0, 0});
                body->SetAngularVelocity(0);
            }
            dropped_ = true;
            return true;
        }
        return false;
    }
    return false;
}

void KickPlayer::Frame() {
    const int state = state_, score = score_;
    engine().Frame(kFrameSeconds);
    Snapshot();
    events_ = {};
    events_.landing = state != state_ && state_ == static_cast<int>(game::KGAME_STATE::RESULT);
    events_.score = events_.landing && score_ > score;
    events_.miss = events_.landing && !events_.score;
}

// ---- the bottle ----

BottlePlayer::BottlePlayer(Drawing drawing) : disk_(content::kBottleScene, drawing) { Snapshot(); }

void BottlePlayer::Snapshot() {
    const game::GameScene& gs = *game::GameScene::instance;
    state_ = static_cast<int>(gs.m_ekState);
    score_ = gs.m_currentScore;
}

bool BottlePlayer::Act() {
    engine::Engine& e = engine();
    game::GameScene& gs = *game::GameScene::instance;
    if (ShopOpen()) return Click(e, "btn_back");
    switch (phase_) {
    case Phase::WAIT: {
        if (gs.m_ekState != game::KGAME_STATE::IDLE && gs.m_ekState != game::KGAME_STATE::START) {
            waited_ = 0;
            return false;
        }
        // Throws of several lengths; every other one is set down on the next platform as it falls (so
        // landings come at every level, as a good player's would), the others land where they land.
        static constexpr double kHolds[] = {0.6, 0.7, 0.5, 1.4, 0.8, 0.65, 0.55, 1.0};
        if (throws_ % 2 == 0) {
            // A next platform that sweeps up and down is thrown at so that it is back at the top of its
            // sweep (where it starts) as the bottle comes down, as a player times it: lower down it may lie
            // under the water. Watched for a few frames first, to see whether it moves.
            const Platforms p = PlatformsAt(e, gs.GetLevel());
            const float y = p.target ? p.target->transform().position().y : 0;
            if (waited_ == 0) top_ = lastY_ = y, sweeps_ = rising_ = false;
            const float speed = (y - lastY_) / float(kFrameSeconds);
            sweeps_ = sweeps_ || std::abs(y - lastY_) > 1e-4f;
            rising_ = speed > 0.01f;
            top_ = std::max(top_, y);
            lastY_ = y;
            const float untilDown = float(kHolds[throws_ % 8]) + 0.4f; // the hold, and the fall onto it
            const bool ready = waited_ >= 10 && (!sweeps_ || (rising_ && top_ - y <= speed * untilDown));
            if (!ready && ++waited_ < FramesOf(15)) return false;
        }
        waited_ = 0;
        e.input().Push({T::POINTER_DOWN, PlayControl(e)});
        holdLeft_ = FramesOf(kHolds[throws_ % 8]);
        aimed_ = throws_ % 2 == 0;
        dropped_ = false;
        flown_ = 0;
        ++throws_;
        phase_ = Phase::HOLD;
        return true;
    }
    case Phase::HOLD:
        if (--holdLeft_ > 0) return false;
        e.input().Push({T::POINTER_UP, PlayControl(e)});
        phase_ = Phase::FLY;
        return true;
    case Phase::FLY: {
        if (gs.m_ekState == game::KGAME_STATE::RESULT || gs.m_ekState == game::KGAME_STATE::IDLE) {
            phase_ = Phase::WAIT;
            return false;
        }
        ++flown_;
        game::WaterBottle& bottle = *game::WaterBottle::Instance;
        auto* body = bottle.object().GetComponent<engine::RigidBody2D>();
        if (!aimed_ || dropped_ || bottle.isFlipped != 1 || flown_ < 20 || body->velocity().y >= 0) return false;
        // Set down upright just above the spot of the next platform, still: it lands there. A platform
        // that sweeps may pass close by the one the bottle left; until it is clear of it, the bottle is
        // held higher up, over it.
        const Platforms platforms = PlatformsAt(e, gs.GetLevel());
        engine::SceneObject *target = platforms.target, *current = platforms.current;
        if (!target) return false;
        engine::Vec3 at = target->transform().position();
        const float away = current ? at.x - current->transform().position().x : 9;
        const bool clear = std::abs(away) > 2.0f;
        at.x += away > 0 ? 0.4f : -0.4f; // on the far side of the spot
        bottle.transform().SetPosition(at + engine::Vec3{0, clear ? 0.1f : 2.0f, 0});
        bottle.transform().SetLocalEulerZ(0);
        body->SetVelocity({0, 0});
        body->SetAngularVelocity(0);
        if (!clear) return true;
        dropped_ = true;
        return true;
    }
    }
    return false;
}

void BottlePlayer::Frame() {
    const int state = state_, score = score_;
    engine().Frame(kFrameSeconds);
    Snapshot();
    events_ = {};
    // A landing on a platform scores; a throw into the water or onto a passed platform is a miss. Both
    // end the try.
    events_.score = score_ > score;
    events_.landing = events_.score || (state != state_ && state_ == static_cast<int>(game::KGAME_STATE::RESULT));
    events_.miss = events_.landing && !events_.score;
}

// ---- the runner ----

RunnerPlayer::RunnerPlayer(Drawing drawing) : disk_(content::kRunnerScene, drawing) { Snapshot(); }

void RunnerPlayer::Snapshot() {
    const auto& scene = *dynamic_cast<game::RunnerScene*>(game::GameScene::instance);
    state_ = static_cast<int>(scene.m_eState);
    score_ = scene.m_currentScore;
    alive_ = scene.AliveEnemies();
    spawned_ = static_cast<int>(scene.m_listEnemies.size());
}

bool RunnerPlayer::Act() {
    engine::Engine& e = engine();
    if (ShopOpen()) return Click(e, "btn_back");
    // A tap: down in one frame, up two frames later (well under the hold that makes a dive).
    const long phase = frame_++ % FramesOf(0.4);
    if (phase == 0) e.input().Push({T::POINTER_DOWN, PlayControl(e)});
    else if (phase == 2) e.input().Push({T::POINTER_UP, PlayControl(e)});
    else return false;
    return true;
}

void RunnerPlayer::Frame() {
    const int state = state_, score = score_, spawned = spawned_;
    engine().Frame(kFrameSeconds);
    Snapshot();
    events_ = {};
    events_.hit = score_ > score && state_ == static_cast<int>(game::GAME_STATE::IDLE);
    events_.spawn = spawned_ > spawned;
    events_.score = events_.hit;
    events_.miss = state != state_ && state_ == static_cast<int>(game::GAME_STATE::RESULTS);
    events_.landing = events_.hit || events_.miss;
}

} // namespace bench
