// SPDX-License-Identifier: MIT
// Pointer down/up listeners for a UI element (the play control): down on a press over it, up on the
// release that follows, wherever the pointer is then.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/listener_list.h"
#include "engine/scene/component.h"
#include "engine/core/math.h"

namespace engine {

/// Found like a button (walking up from the topmost hit). The up goes to the element that got the down
/// if it is still active and enabled at the release.
class UiPointerEvents : public Component {
public:
    /// Receives the pointer position in screen pixels (origin top-left).
    using Listener = std::function<void(Vec2 screenPosition)>;

    void AddOnDown(Listener fn) { onDown_.Add(std::move(fn)); }
    void AddOnUp(Listener fn) { onUp_.Add(std::move(fn)); }
    void RemoveAllListeners() {
        onDown_.Clear();
        onUp_.Clear();
    }

    /// Calls the listeners now; one that throws is logged at error level and the others still run.
    void InvokeDown(Vec2 screenPosition);
    void InvokeUp(Vec2 screenPosition);

    /// Between a down it received and the matching up.
    bool isHeld() const { return held_; }

protected:
    void OnDeactivate() override;

private:
    void Call(const ListenerList<Listener>& listeners, Vec2 p, const char* what);

    ListenerList<Listener> onDown_, onUp_;
    bool held_ = false;
};

} // namespace engine
