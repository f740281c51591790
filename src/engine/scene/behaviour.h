// SPDX-License-Identifier: MIT
// Base of the game's behaviours: the lifecycle hooks the engine calls, and timed routines by name.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace engine {

class Collider2D;
struct Collision2D;
class Routine;

/// Game code derives from this and overrides the hooks it needs. The engine calls them; a hook that
/// throws is logged at error level and the frame goes on.
class Behaviour : public Component {
public:
    /// Created (or, when its object starts inactive, first activated); editor-set fields are in place.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    /// Once, before the first Update.
    virtual void Start() {}
    /// Every frame. A behaviour that does not override it is left out of the frame's update list (the
    /// default notes that it ran, once).
    virtual void Update();
    /// After every behaviour's Update and the tweens and routines of the frame; left out as Update is.
    virtual void LateUpdate();
    /// Contact and trigger callbacks, after the physics step in which they happened.
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}
    /// The app went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    /// Just before the behaviour goes away.
    virtual void OnDestroy() {}

    /// Starts a timed routine under `name`. It runs until it returns, StopRoutine(name) is called, or the
    /// object is deactivated or destroyed.
    void StartRoutine(const std::string& name, Routine routine);
    /// Stops every routine of this behaviour started under `name`; takes effect after the current tick.
    void StopRoutine(const std::string& name);
    void StopAllRoutines();
    bool IsRoutineRunning(const std::string& name) const;

    bool started() const { return started_; }

    /// An idle behaviour can leave the frame's Update and LateUpdate lists while it only waits: it stays
    /// enabled, and its other hooks and routines go on. It is back in the lists after Wake(), after it is
    /// enabled or activated again, and, when it sleeps until a key, before the updates of any frame in
    /// which a key goes down or up. Asleep inside its own hook, it is left out from the next one on.
    void Sleep() { SetSleep(SleepState::UNTIL_WOKEN); }
    void SleepUntilKey() { SetSleep(SleepState::UNTIL_KEY); }
    void Wake() { SetSleep(SleepState::AWAKE); }
    bool asleep() const { return sleep_ != SleepState::AWAKE; }

protected:
    // The bridges from the component's bookkeeping to the hooks above: final, so no behaviour can skip
    // the routine and tween bookkeeping they do.
    void OnAttach() final;
    void OnActivate() final;
    void OnDeactivate() final;
    void OnDetach() final;

private:
    friend class SceneManager;
    enum class SleepState : unsigned char { AWAKE, UNTIL_WOKEN, UNTIL_KEY };
    void SetSleep(SleepState state);
    bool started_ = false;
    SleepState sleep_ = SleepState::AWAKE;
    // The hooks found not overridden: their behaviour leaves the frame's lists of them.
    bool defaultUpdate_ = false, defaultLateUpdate_ = false;
};

} // namespace engine
