// SPDX-License-Identifier: MIT
#include "engine/core/guard.h"
#include "engine/ui/ui_button.h"

#include <exception>

#include "engine/ui/canvas_group.h"
#include "engine/core/logger.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_graphic.h"

namespace engine {

// Runs a button's listeners, decides whether it accepts input and picks the tint that shows its
// state. Both invoke methods go through Call, which logs a failing listener and carries on with
// the next. They do not check IsInteractable themselves, so a caller that cares has to ask first.
void UiButton::Call(const ListenerList<Listener>& listeners, UiButton& self, const char* what) {
    // A listener may add or clear listeners (or destroy the button): the list runs a snapshot.
    listeners.ForEach([&](const Listener& fn) {
        if (!fn) return;
        Guarded(fn, [&](std::string_view error) {
            Log::Error(std::string("Exception in UiButton.") + what + " on '" + self.name() + "': " + std::string(error));
        });
    });
}

void UiButton::InvokeClick() {
    Call(onClick_, *this, "onClick");
}
void UiButton::InvokePointerDown() {
    Call(onPointerDown_, *this, "onPointerDown");
}

bool UiButton::IsInteractable() const {
    if (!interactable_ || !isActiveAndEnabled())
        return false;
    // The walk starts at the button's own object, so a group beside the button counts too. One
    // enabled group that refuses input is enough; a disabled group has no say.
    for (const SceneObject* o = &object(); o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* g = dynamic_cast<CanvasGroup*>(c.get());
                g && !g->isDestroyed() && g->enabled() && !g->interactable())
                return false;
    return true;
}

UiGraphic* UiButton::targetGraphic() const {
    if (UiGraphic* g = target_.get())
        return g;
    return object().GetComponent<UiGraphic>();
}

void UiButton::ApplyTint() {
    UiGraphic* g = targetGraphic();
    if (!g)
        return;
    // Tested first, so the disabled colour wins even while the button is held.
    if (!IsInteractable())
        g->SetTint(disabled_);
    else
        g->SetTint(pressedState_ ? pressed_ : normal_);
}

void UiButton::OnDeactivate() {
    // Only the flag changes here; the tint follows at the next ApplyTint.
    pressedState_ = false;
}

} // namespace engine
