// SPDX-License-Identifier: MIT
#include "framework/z_camera_mgr.h"

#include "engine/core/random_source.h"
#include "engine/scene/scene_object.h"
#include "engine/core/static_reset.h"

namespace game {

// Jitters the camera around a saved pose with shrinking strength, then restores that pose. DoShake
// saves the pose and wakes the component; Update runs the shake and goes back to sleep.
static engine::StaticReset s_reset([] { ZCameraMgr::instance = nullptr; });

void ZCameraMgr::Start() {
    instance = this;
    Shaking = false;
}

void ZCameraMgr::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ZCameraMgr::DoShake() {
    OriginalPos = transform().position();
    OriginalRot = transform().rotation();
    // Intensity 0.1 losing 0.01 per update lasts about ten updates.
    ShakeDecay = 0.01f;
    ShakeIntensity = 0.1f;
    Shaking = true;
    Wake();
}

void ZCameraMgr::Update() {
    if (ShakeIntensity > 0) {
        // Offsets start from the saved position, not the current one, so they do not add up.
        transform().SetPosition(OriginalPos + engine::Random::InsideUnitSphere() * ShakeIntensity);
        const float i = ShakeIntensity;
        const float x = engine::Random::Range(-i, i), y = engine::Random::Range(-i, i);
        const float z = engine::Random::Range(-i, i), w = engine::Random::Range(-i, i);
        // At intensity 0.1 each component shifts by at most 0.02; normalising makes the sum a
        // valid rotation again.
        transform().SetRotation(engine::Quat(OriginalRot.x + x * 0.2f, OriginalRot.y + y * 0.2f,
                                             OriginalRot.z + z * 0.2f, OriginalRot.w + w * 0.2f)
                                    .Normalized());
        // A fixed step per frame, whatever the frame's length.
        ShakeIntensity -= ShakeDecay;
    } else {
        // Without this check, an update before the first shake would move the camera to the
        // default-initialised pose.
        if (Shaking) {
            Shaking = false;
            transform().SetPosition(OriginalPos);
            transform().SetRotation(OriginalRot);
        }
        Sleep(); // until the next shake
    }
}

} // namespace game
