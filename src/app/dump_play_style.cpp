// SPDX-License-Identifier: MIT
// The dump's play-style section: which scene runs, the continue caption, the bottle, its platforms and coin.
#include <algorithm>

#include "actors/bottle_control.h"
#include "actors/water_bottle.h"
#include "app/state_dump.h"
#include "content/scenes.h"
#include "engine/core/engine.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/ui/ui_text.h"
#include "framework/z_object_mgr.h"
#include "gameplay/game_scene.h"
#include "gameplay/platform_object.h"

namespace app {

// Writes into the caller's JSON object, reading the active scene and the game's global instances
// without changing them. The scene key is set on every call, while the caption is added only if
// the caller has already put a "shown" object in place. With no bottle the function stops there,
// so the bottle, platform and coin keys are absent; with one, all three are present, even if the
// list is empty or the coin null.
void DumpPlayStyle(engine::Engine& engine, nlohmann::ordered_json& j) {
    const std::string scene = content::SceneName(engine.scenes().activeScene().buildIndex());
    // A scene without a name is written as null, not as an empty string.
    j["scene"] = scene.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(scene);
    game::GameScene* gs = game::GameScene::instance;
    // The contains check matters because indexing a missing "shown" would create it.
    if (gs && j.contains("shown"))
        j["shown"]["continue"] = gs->m_textLevel && gs->m_textLevel->text() == "Continue";
    game::WaterBottle* bottle = game::WaterBottle::Instance;
    if (!bottle) return;
    const auto& t = bottle->object().transform();
    const auto* body = bottle->object().GetComponent<engine::RigidBody2D>();
    // A bottle without a rigid body reports an omega of 0.
    j["bottle"] = {{"x", RoundForDump(t.position().x)},
                   {"y", RoundForDump(t.position().y)},
                   {"angle", RoundForDump(t.localEulerZ())},
                   {"omega", RoundForDump(body ? body->angularVelocity() : 0)},
                   {"phase", bottle->isFlipped}};
    // The laid-out platforms, by number.
    std::vector<const game::PlatformObject*> shown;
    // Pooled copies that are gone, or switched off themselves or through a parent, are left out.
    if (game::ZObjectMgr* pool = game::ZObjectMgr::Instance())
        for (const auto& [name, copies] : pool->containers())
            for (const auto& ref : copies)
                if (const engine::SceneObject* o = ref.get(); o && o->activeInHierarchy())
                    if (const auto* p = o->GetComponent<game::PlatformObject>()) shown.push_back(p);
    // The pool groups copies by name, so numbers met as 7, 5, 6 are listed as 5, 6, 7.
    std::sort(shown.begin(), shown.end(),
              [](const game::PlatformObject* a, const game::PlatformObject* b) { return a->currentNumber < b->currentNumber; });
    // Made as an array up front so that no platforms gives [] and not null.
    nlohmann::ordered_json platforms = nlohmann::ordered_json::array();
    for (const game::PlatformObject* p : shown) {
        const engine::Vec3 at = p->object().transform().position();
        platforms.push_back({{"number", p->currentNumber},
                             {"x", RoundForDump(at.x)},
                             {"y", RoundForDump(at.y)},
                             {"move", game::Name(p->isMoving)}});
    }
    j["platforms"] = platforms;
    // The coin hung on the way to the target: null when none waits.
    const game::BottleControl* control = engine.scenes().FindObjectOfType<game::BottleControl>();
    const engine::SceneObject* coin = control ? control->m_coin : nullptr;
    if (coin && coin->activeSelf())
        j["bottle_coin"] = {{"x", RoundForDump(coin->transform().position().x)},
                            {"y", RoundForDump(coin->transform().position().y)}};
    else
        j["bottle_coin"] = nullptr;
}

} // namespace app
