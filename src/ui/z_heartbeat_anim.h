// SPDX-License-Identifier: MIT
// A heartbeat: the object swells, shrinks back, rests, and beats again.
#pragma once

#include "engine/scene/behaviour.h"

namespace game {

class ZHeartbeatAnim : public engine::Behaviour {
public:
    float scaleUp = 1.3f;
    float defaultScale = 1;
    /// Seconds of the swell and of the shrink.
    float timeScale = 0.2f;
    /// Seconds of rest between beats.
    float timeHeartbeat = 2;

    /// Sets the resting scale and starts beating.
    void Start() override;
    void Heartbeat();
    void HeartbeatDown();
    void Wait();
};

} // namespace game
