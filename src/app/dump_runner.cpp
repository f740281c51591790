// SPDX-License-Identifier: MIT
#include "app/dump_runner.h"

#include "actors/mt_character.h"
#include "actors/mt_enemy.h"
#include "actors/runner_scene.h"
#include "app/state_dump.h"
#include "engine/render/world_text.h"
#include "engine/scene/scene_object.h"
#include "framework/z_object_mgr.h"

namespace app {

// Adds the bird, the active enemies and a count of active droppings when the current game scene is
// a runner scene, and leaves the dump untouched otherwise. Bird and enemies are reached through
// the scene, droppings through the shared object pool.
void DumpRunner(engine::Engine&, nlohmann::ordered_json& j) {
    auto* runner = dynamic_cast<game::RunnerScene*>(game::GameScene::instance);
    if (!runner) return;
    // Without a bird the `bird` key is left out, but `enemies` and `droppings` are still written.
    if (const game::MTCharacter* bird = runner->m_bird) {
        const engine::Vec3 p = bird->transform().position();
        // In this scene "bird" is the flying bird; the kick game's character number has no meaning here.
        j["bird"] = {{"x", RoundForDump(p.x)},
                     {"y", RoundForDump(p.y)},
                     {"state", game::Name(bird->m_currentState)},
                     {"direction", static_cast<int>(bird->moveDirection())}};
    }
    nlohmann::ordered_json enemies = nlohmann::ordered_json::array();
    for (const game::MTEnemy* e : runner->m_crowd) {
        // Null entries and inactive enemies are skipped, so a position in the printed list is not
        // an index into m_crowd.
        if (!e || !e->object().activeInHierarchy()) continue;
        const engine::Vec3 p = e->transform().position();
        enemies.push_back({{"x", RoundForDump(p.x)},
                           {"y", RoundForDump(p.y)},
                           {"variant", e->m_currentMode},
                           {"alive", e->m_currentState != game::MTENEMY_STATES::DIE},
                           {"chant", e->m_textChant ? e->m_textChant->text() : std::string()}});
    }
    j["enemies"] = enemies;
    int droppings = 0;
    if (runner->m_bird && runner->m_bird->m_prefabPoop)
        if (const game::ZObjectMgr* pool = game::ZObjectMgr::Instance()) {
            // Containers are looked up by the prefab's name. A name with no entry leaves the count
            // at 0, and each active copy adds 1: three copies with one inactive give 2.
            const auto& all = pool->containers();
            if (auto it = all.find(runner->m_bird->m_prefabPoop->name); it != all.end())
                for (const auto& copy : it->second) droppings += copy && copy->activeInHierarchy();
        }
    j["droppings"] = droppings;
}

} // namespace app
