// SPDX-License-Identifier: MIT
#include "ui/z_blinker.h"

#include "engine/scene/scene_object.h"
#include "engine/tween/tween_manager.h"

namespace game {

// Fades the object's alpha to alphavalue and back; the loop count of -1 makes it endless.
void ZBlinker::Alpha() {
    engine::Tween::Alpha(object(), alphavalue, duration).SetLoopPingPong(-1);
}

} // namespace game
