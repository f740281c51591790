// SPDX-License-Identifier: MIT
#include "ui/z_heartbeat_anim.h"

#include "engine/scene/object_ref.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween_manager.h"

namespace game {

// Beats by passing control round three methods: Heartbeat swells the object, its completion calls
// HeartbeatDown, that one's completion calls Wait, and the delayed call there starts Heartbeat
// again. With the default values a round takes 0.2 + 0.2 + 2 = 2.4 s. Start sets the resting scale
// first, so the first swell begins from it.
void ZHeartbeatAnim::Start() {
    object().transform().SetLocalScale({defaultScale, defaultScale, defaultScale});
    Heartbeat();
}

void ZHeartbeatAnim::Heartbeat() {
    engine::Tween::Scale(object(), {scaleUp, scaleUp, scaleUp}, timeScale).SetOnComplete([this] {
        HeartbeatDown();
    });
}

void ZHeartbeatAnim::HeartbeatDown() {
    engine::Tween::Scale(object(), {defaultScale, defaultScale, defaultScale}, timeScale)
        .SetOnComplete([this] { Wait(); });
}

void ZHeartbeatAnim::Wait() {
    // A delayed call outlives objects; one that finds the animator gone does nothing.
    engine::Tween::DelayedCall(timeHeartbeat, [self = engine::ComponentRef<ZHeartbeatAnim>(this)] {
        if (ZHeartbeatAnim* anim = self.get())
            anim->Heartbeat();
    });
}

} // namespace game
