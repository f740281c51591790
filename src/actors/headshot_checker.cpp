// SPDX-License-Identifier: MIT
#include "actors/headshot_checker.h"

#include "engine/core/logger.h"
#include "engine/physics/collider_2d.h"
#include "engine/scene/scene_object.h"
#include "gameplay/game_scene.h"

namespace game {

void HeadshotChecker::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.object().CompareTag("Arrow") && GameScene::instance)
        GameScene::instance->HitHeadshot(transform().position());
    // Written on every entry, whatever enters.
    engine::Log::Error("Trigger Enter");
}

} // namespace game
