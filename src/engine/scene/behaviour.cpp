// SPDX-License-Identifier: MIT
#include "engine/scene/behaviour.h"

#include "engine/core/engine.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene_object.h"

namespace engine {

// Out of line, so that the frame's loops call every listed hook directly instead of first testing for
// these defaults, which run only once per behaviour.
void Behaviour::Update() {
    defaultUpdate_ = true;
    FrameListsChanged();
}

void Behaviour::LateUpdate() {
    defaultLateUpdate_ = true;
    FrameListsChanged();
}

void Behaviour::OnAttach() { Awake(); }
void Behaviour::OnActivate() {
    // Whatever it slept for, a behaviour made live again updates as a fresh one would.
    sleep_ = SleepState::AWAKE;
    OnEnable();
}

void Behaviour::SetSleep(SleepState state) {
    if (sleep_ == state) return;
    sleep_ = state;
    FrameListsChanged();
}

void Behaviour::OnDeactivate() {
    OnDisable();
    // Routines end with the object's activation, not with a mere disable of the behaviour.
    if (!object().activeInHierarchy() || object().isDestroyed()) StopAllRoutines();
}

void Behaviour::OnDetach() {
    StopAllRoutines();
    OnDestroy();
}

void Behaviour::StartRoutine(const std::string& name, Routine routine) {
    Engine::Current().routines().Start(*this, name, std::move(routine));
}

void Behaviour::StopRoutine(const std::string& name) {
    if (Engine* e = Engine::CurrentOrNull()) e->routines().Stop(*this, name);
}

void Behaviour::StopAllRoutines() {
    if (Engine* e = Engine::CurrentOrNull()) e->routines().StopAll(*this);
}

bool Behaviour::IsRoutineRunning(const std::string& name) const {
    Engine* e = Engine::CurrentOrNull();
    return e && e->routines().IsRunning(*this, name);
}

} // namespace engine
