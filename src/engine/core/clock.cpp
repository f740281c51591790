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

// Without an engine there is no clock: time stands still at zero, at the normal scale.
float Time::deltaTime() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->time().deltaTime() : 0.0f;
}
float Time::unscaledDeltaTime() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->time().unscaledDeltaTime() : 0.0f;
}
double Time::time() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->time().time() : 0.0;
}
double Time::unscaledTime() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->time().unscaledTime() : 0.0;
}
float Time::timeScale() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->time().timeScale() : 1.0f;
}
void Time::SetTimeScale(float scale) {
    if (Engine* e = Engine::CurrentOrNull()) e->time().SetTimeScale(scale);
}
uint64_t Time::frameCount() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->time().frameCount() : 0;
}

} // namespace engine
