// SPDX-License-Identifier: MIT
#include "engine/core/clock.h"

#include "engine/core/engine.h"

namespace engine {

// Without an engine there is no clock: time stands still at zero, at the normal scale.
namespace {
template <class T, class Read> T FromClock(T none, Read read) {
    Engine* e = Engine::CurrentOrNull();
    return e ? read(e->time()) : none;
}
} // namespace

float Time::deltaTime() { return FromClock(0.0f, [](const Clock& c) { return c.deltaTime(); }); }
float Time::unscaledDeltaTime() { return FromClock(0.0f, [](const Clock& c) { return c.unscaledDeltaTime(); }); }
double Time::time() { return FromClock(0.0, [](const Clock& c) { return c.time(); }); }
double Time::unscaledTime() { return FromClock(0.0, [](const Clock& c) { return c.unscaledTime(); }); }
float Time::timeScale() { return FromClock(1.0f, [](const Clock& c) { return c.timeScale(); }); }
void Time::SetTimeScale(float scale) {
    if (Engine* e = Engine::CurrentOrNull()) e->time().SetTimeScale(scale);
}
uint64_t Time::frameCount() { return FromClock(uint64_t{0}, [](const Clock& c) { return c.frameCount(); }); }

} // namespace engine
