// SPDX-License-Identifier: MIT
#include "engine/core/clock.h"

#include "engine/core/engine.h"

namespace engine {

void Clock::Advance(double realSeconds) {
    if (realSeconds < 0) realSeconds = 0;
    unscaledDeltaTime_ = float(realSeconds);
    deltaTime_ = float(realSeconds * timeScale_);
    unscaledTime_ += realSeconds;
    time_ += realSeconds * timeScale_;
    ++frameCount_;
}

float Time::deltaTime() { return Engine::Current().time().deltaTime(); }
float Time::unscaledDeltaTime() { return Engine::Current().time().unscaledDeltaTime(); }
double Time::time() { return Engine::Current().time().time(); }
double Time::unscaledTime() { return Engine::Current().time().unscaledTime(); }
float Time::timeScale() { return Engine::Current().time().timeScale(); }
void Time::SetTimeScale(float scale) { Engine::Current().time().SetTimeScale(scale); }
uint64_t Time::frameCount() { return Engine::Current().time().frameCount(); }

} // namespace engine
