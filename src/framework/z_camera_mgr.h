// SPDX-License-Identifier: MIT
// Shakes the camera briefly on a miss, then puts it back exactly where it was.
#pragma once

#include "engine/scene/behaviour.h"
#include "engine/core/math.h"

namespace game {

class ZCameraMgr : public engine::Behaviour {
public:
    static inline ZCameraMgr* instance = nullptr;

    bool Shaking = false;
    float ShakeDecay = 0;
    float ShakeIntensity = 0;
    engine::Vec3 OriginalPos{};
    engine::Quat OriginalRot{};

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    /// Starts a shake around the camera's current pose (a running shake restarts from there).
    void DoShake();
};

} // namespace game
