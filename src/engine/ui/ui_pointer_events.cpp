// SPDX-License-Identifier: MIT
#include "engine/ui/ui_pointer_events.h"

#include <exception>

#include "engine/core/logger.h"

namespace engine {

// Passes pointer down and up positions to an element's listeners and tracks whether it is held.
// The held flag changes before the listeners run, so one that asks isHeld sees the new state.
// Exceptions are caught around each listener.
void UiPointerEvents::Call(const ListenerList<Listener>& listeners, Vec2 p, const char* what) {
    // A listener may change the listener lists: the list runs a snapshot.
    listeners.ForEach([&](const Listener& fn) {
        try {
            if (fn)
                fn(p);
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in UiPointerEvents.") + what + " on '" + name() +
                       "': " + e.what());
        } catch (...) {
            Log::Error(std::string("Exception in UiPointerEvents.") + what + " on '" + name() + "': unknown");
        }
    });
}

void UiPointerEvents::InvokeDown(Vec2 p) {
    held_ = true;
    Call(onDown_, p, "onDown");
}

void UiPointerEvents::InvokeUp(Vec2 p) {
    held_ = false;
    Call(onUp_, p, "onUp");
}

void UiPointerEvents::OnDeactivate() {
    // Ends the hold without calling the up listeners.
    held_ = false;
}

} // namespace engine
