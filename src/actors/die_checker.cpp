// SPDX-License-Identifier: MIT
#include "actors/die_checker.h"

#include "actors/mt_enemy.h"
#include "engine/physics/collider_2d.h"
#include "engine/scene/scene_object.h"

namespace game {

// Deactivates whatever enters the trigger if it carries an MTEnemy component; its tag and state
// play no part.
void DieChecker::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.object().GetComponent<MTEnemy>()) other.object().SetActive(false);
}

} // namespace game
