// SPDX-License-Identifier: MIT
#include "framework/z_splash.h"

#include "engine/core/engine.h"

namespace game {

// Schedules one delayed scene load; its callback captures nothing of this behaviour.
void ZSplash::Start() {
    engine::Tween::DelayedCall(2, [] { engine::Objects::LoadScene(kGameSceneIndex); });
}

} // namespace game
