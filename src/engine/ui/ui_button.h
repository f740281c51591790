// SPDX-License-Identifier: MIT
// A UI button: pointer-down and click listeners, an interactable switch and colour tints for its looks.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/listener_list.h"
#include "engine/scene/component.h"
#include "engine/core/math.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/ui_graphic.h"

namespace engine {

/// The UI system finds a button by walking up from the topmost element hit by the pointer. A press calls
/// the pointer-down listeners at once; a click needs the press and the release on the same button and
/// no scroll drag in between (a release inside the rect the button had at the press counts, when the
/// button moved or shrank since and nothing drawn above it is there now). A non-interactable button (its
/// own switch, or a canvas group above it) ignores the pointer but still stops it; a disabled button
/// component lets it pass to its parents.
/// The button only hands its click on to its listeners: the game's routing of a click by the button's
/// name (to an overlay scene, the shop, play) is `game::ZButton`, in framework/z_button.cpp.
class UiButton : public Component {
public:
    using Listener = std::function<void()>;

    void AddOnClick(Listener fn) { onClick_.Add(std::move(fn)); }
    void AddOnPointerDown(Listener fn) { onPointerDown_.Add(std::move(fn)); }
    void RemoveAllListeners() {
        onClick_.Clear();
        onPointerDown_.Clear();
    }
    size_t clickListenerCount() const { return onClick_.size(); }

    /// Calls the click listeners now (the headless driver's "click", or the UI system on a release). A
    /// listener that throws is logged at error level; the others still run.
    void InvokeClick();
    void InvokePointerDown();

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    /// Own switch, enabled, active, and every canvas group above accepting input.
    bool IsInteractable() const;

    /// The graphic whose colour the looks tint; none = the first UI graphic on this object.
    void SetTargetGraphic(UiGraphic* graphic) { target_ = graphic; }
    UiGraphic* targetGraphic() const;
    Color normalColor() const { return normal_; }
    void SetNormalColor(Color c) { normal_ = c; }
    Color pressedColor() const { return pressed_; }
    void SetPressedColor(Color c) { pressed_ = c; }
    Color disabledColor() const { return disabled_; }
    void SetDisabledColor(Color c) { disabled_ = c; }

    /// Held down with the pointer over it (set by the UI system, which also tints at once).
    bool isPressed() const { return pressedState_; }
    void SetPressedState(bool pressed) {
        pressedState_ = pressed;
        ApplyTint();
    }
    /// Puts the tint of the current look on the target graphic (the UI system calls it every layout).
    void ApplyTint();

protected:
    void OnDeactivate() override;

private:
    static void Call(const ListenerList<Listener>& listeners, UiButton& self, const char* what);

    ListenerList<Listener> onClick_, onPointerDown_;
    ComponentRef<UiGraphic> target_;
    bool interactable_ = true;
    bool pressedState_ = false;
    Color normal_{1, 1, 1, 1};
    Color pressed_{0.78f, 0.78f, 0.78f, 1};
    Color disabled_{0.78f, 0.78f, 0.78f, 0.5f};
};

} // namespace engine
