// SPDX-License-Identifier: MIT
#include "ui/z_scaler.h"

#include "engine/scene/scene_object.h"
#include "engine/tween/tween_manager.h"

namespace game {

// The far scale is the starting one plus 0.05, so 1 throbs between 1 and 1.05, with 0.2 seconds a
// leg.
void ZScaler::Start() {
    const engine::Vec3 to = object().transform().localScale() + engine::Vec3{0.05f, 0.05f, 0.05f};
    engine::Tween::Scale(object(), to, 0.2f).SetEase(engine::Ease::IN_OUT_QUAD).SetLoopPingPong(-1);
}

} // namespace game
