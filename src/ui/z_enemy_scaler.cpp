// SPDX-License-Identifier: MIT
#include "ui/z_enemy_scaler.h"

#include "engine/scene/scene_object.h"
#include "engine/tween/tween_manager.h"

namespace game {

// Squashes the object between its starting y scale and 0.6, half a second each way; x and z keep
// the values read here.
void ZEnemyScaler::Start() {
    engine::Vec3 to = object().transform().localScale();
    to.y = 0.6f;
    engine::Tween::Scale(object(), to, 0.5f).SetEase(engine::Ease::IN_OUT_CUBIC).SetLoopPingPong(-1);
}

} // namespace game
