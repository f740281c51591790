// SPDX-License-Identifier: MIT
#include "economy/menu_layer.h"

#include "engine/core/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_image.h"

namespace game {

// Matches each switch's icon to its state, then sleeps so the check does not run every frame;
// SwitchesChanged wakes the layers for another look.
void MenuLayer::LateUpdate() {
    for (SwitchIcon& s : m_listSwitchIcons) {
        if (!s.icon || !s.isOn)
            continue;
        const int on = s.isOn() ? 1 : 0;
        if (on == s.shown)
            continue; // the sprite name is only set when the state changes
        s.shown = on;
        s.icon->SetSprite(on ? s.on : s.off);
    }
    Sleep();
}

// Without a current engine there are no layers to wake, and the call does nothing.
void MenuLayer::SwitchesChanged() {
    if (engine::Engine* e = engine::Engine::CurrentOrNull())
        for (MenuLayer* layer : e->scenes().FindObjectsOfType<MenuLayer>()) layer->Wake();
}

} // namespace game
