// SPDX-License-Identifier: MIT
#include "economy/menu_layer.h"

#include "engine/ui/ui_image.h"

namespace game {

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
}

} // namespace game
