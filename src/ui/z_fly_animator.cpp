// SPDX-License-Identifier: MIT
#include "ui/z_fly_animator.h"

#include "engine/scene/scene_object.h"
#include "engine/tween/tween_manager.h"

namespace game {

// Stores the local position on each enable and starts the fade to full alpha; the position is not
// changed.
void ZFlyAnimator::OnEnable() {
    currentPosition = object().transform().localPosition();
    engine::Tween::Alpha(object(), 1, 2);
}

} // namespace game
