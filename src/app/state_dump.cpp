// SPDX-License-Identifier: MIT
#include "app/state_dump.h"

#include "app/dump_runner.h"
#include "app/reward_dump.h"
#include "app/services_dump.h"

#include <cmath>

#include "app/dump_shop.h"
#include "engine/render/camera.h"
#include "engine/core/engine.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/ui/ui_text.h"
#include "framework/z_game_mgr.h"
#include "framework/z_game_scene.h"
#include "gameplay/game_scene.h"
#include "gameplay/hole.h"

namespace app {

namespace {
// Four decimals: enough to follow the physics, short enough to read, and the same on every run.
double R(double v) {
    // Scales, rounds to a whole number and scales back: 1.23456 becomes 12345.6, then 12346, then
    // 1.2346.
    double r = std::round(v * 1e4) / 1e4;
    // A small negative such as -0.00001 rounds to -0.0, which compares equal to 0, so the positive
    // literal replaces it.
    return r == 0 ? 0.0 : r; // no "-0"
}

// A missing text gives an empty string, so in the dump it looks the same as a text with nothing in
// it.
std::string TextOf(const engine::UiText* t) { return t ? t->text() : std::string(); }
} // namespace

// The null test comes first, so callers can pass optional object pointers as they are.
bool Shown(const engine::SceneObject* o) { return o && o->activeInHierarchy(); }

namespace {

/// The kick game: its cycle, counters, texts, what is shown, the can, the camera, the pole and the overlays.
void DumpKickGame(engine::Engine&, nlohmann::ordered_json& j) {
    game::GameScene* gs = game::GameScene::instance;
    // Without a game scene the only key written is a null "state". Later sections therefore can't
    // count on "shown" or "texts" being there.
    if (!gs) {
        j["state"] = nullptr;
        return;
    }
    // This is the state that until-judged compares with RESULT; play_state below comes from a
    // separate field.
    j["state"] = game::Name(gs->m_ekState);
    j["play_state"] = game::Name(gs->m_eState);
    j["level"] = gs->m_currentLevel;
    j["score"] = gs->m_currentScore;
    j["coins"] = gs->m_currentHits;
    j["mode"] = gs->m_currentMode;
    j["bird"] = gs->m_currentBird;
    j["attempts"] = gs->m_currentAttempts;
    j["strength"] = R(gs->currentStrength);
    // This assignment and the one to "shown" replace the whole object. The section has to run
    // before those that add keys to either, or their keys would be lost.
    j["texts"] = {{"score", TextOf(gs->m_textScore)}, {"level", TextOf(gs->m_textLevel)},
                  {"hit", TextOf(gs->m_textHit)},     {"miss", TextOf(gs->m_textMiss)},
                  {"modes", TextOf(gs->m_textModes)}, {"tries", TextOf(gs->m_textTries2)}};
    j["shown"] = {{"miss", Shown(gs->m_objectMiss)},
                  {"success", Shown(gs->m_objectSuccess)},
                  {"tutorial", Shown(gs->m_objectTutorial)},
                  {"earned", Shown(gs->m_objectEarned)},
                  {"no_internet", Shown(gs->m_objectNoInternet)},
                  {"ready_unlock", Shown(gs->m_objectReadyUnlock)},
                  {"headshot", Shown(gs->m_objectHeadshot)},
                  {"watch_video", Shown(gs->m_objectWatchVideo)},
                  {"shop", Shown(gs->m_objectShop)},
                  {"miss_text", gs->m_textMiss && Shown(&gs->m_textMiss->object())}};
    // The whole "can" key is left out when there is no can. A can without a body still prints,
    // with zero speeds and kinematic false.
    if (gs->m_objectCan) {
        const auto& t = gs->m_objectCan->transform();
        const auto* body = gs->m_objectCan->GetComponent<engine::RigidBody2D>();
        const engine::Vec2 v = body ? body->velocity() : engine::Vec2{};
        j["can"] = {{"x", R(t.position().x)},
                    {"y", R(t.position().y)},
                    {"angle", R(t.localEulerZ())},
                    {"vx", R(v.x)},
                    {"vy", R(v.y)},
                    {"omega", R(body ? body->angularVelocity() : 0)},
                    {"kinematic", body && body->isKinematic()}};
    }
    // Falls back to 0.0 so that the key is present whenever the game scene is.
    j["kicker_angle"] = gs->m_objectCharacter ? R(gs->m_objectCharacter->transform().localEulerZ()) : 0.0;
    const engine::Camera* cam = gs->m_CameraComponent;
    // The position comes from the camera's object and the size from its component. These are two
    // pointers, either of which may be null, so each has its own zero fallback.
    const engine::Vec3 cp = gs->m_objectCamera ? gs->m_objectCamera->transform().position() : engine::Vec3{};
    j["camera"] = {{"ortho", R(cam ? cam->orthographicSize() : 0)}, {"x", R(cp.x)}, {"y", R(cp.y)}, {"z", R(cp.z)}};
    if (gs->m_objectPole) {
        const engine::Vec3 p = gs->m_objectPole->transform().position();
        j["pole"] = {{"x", R(p.x)}, {"y", R(p.y)}};
    }
    if (gs->m_objectHole) {
        // The object may lack the Hole component; the variant is then -1, while x still prints.
        const auto* hole = gs->m_objectHole->GetComponent<game::Hole>();
        j["hole"] = {{"x", R(gs->m_objectHole->transform().position().x)},
                     {"variant", hole ? hole->shownVariant() : -1}};
    }
    // Without a manager, "scenes", "paused" and "online" are all left out.
    if (game::ZGameMgr* mgr = game::ZGameMgr::instance) {
        nlohmann::ordered_json scenes = nlohmann::ordered_json::array();
        // Names come out in the order of the manager's list, with null entries and inactive scenes
        // skipped.
        for (const game::ZGameScene* scene : mgr->m_listGameScenes)
            if (scene && scene->object().activeInHierarchy()) scenes.push_back(scene->object().name());
        j["scenes"] = scenes;
        j["paused"] = mgr->isPause;
        j["online"] = mgr->isOnline;
    }
}

/// Every area's part of the dump, in the order the keys are printed. A new area adds its section here.
constexpr DumpSection kSections[] = {DumpKickGame, DumpShop, DumpPlayStyle, DumpRewards, DumpPromo, DumpRunner, DumpServices};

} // namespace

// Gives the other dump files the same rounding as this one; DumpGameService uses it for
// achievement progress.
double RoundForDump(double v) { return R(v); }

// Passes one object through every section in table order. The ordered JSON type keeps keys as they
// were inserted, so frame and time print first.
nlohmann::ordered_json DumpState(engine::Engine& engine) {
    nlohmann::ordered_json j;
    j["frame"] = engine.time().frameCount();
    j["time"] = R(engine.time().time());
    for (DumpSection section : kSections) section(engine, j);
    return j;
}

nlohmann::ordered_json DumpPrefs(engine::Engine& engine) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [key, value] : engine.prefs().values()) {
        // Tries int, then float, and takes what remains as a string; a new type in the store's
        // variant needs its own branch, or std::get would throw. Floats are not rounded here and
        // widen to double, so 0.1f prints as 0.10000000149011612.
        if (const int* i = std::get_if<int>(&value)) j[key] = *i;
        else if (const float* f = std::get_if<float>(&value)) j[key] = *f;
        else j[key] = std::get<std::string>(value);
    }
    return j;
}

} // namespace app
