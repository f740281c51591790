// SPDX-License-Identifier: MIT
// The game scene's menu layer: the row of menu buttons over play. A button that stands for a switch
// (sound on/off, ...) shows its on or off icon, kept in step with the switch: the layer looks again after
// the switch's owner says that it changed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"

namespace engine {
class UiImage;
}

namespace game {

class MenuLayer : public engine::Behaviour {
public:
    struct SwitchIcon {
        engine::UiImage* icon = nullptr;
        std::string on, off;        // recipes
        std::function<bool()> isOn; // the switch's state
        int shown = -1;             // what the icon shows now: -1 nothing yet, 0 off, 1 on
    };

    std::vector<SwitchIcon> m_listSwitchIcons;

    /// Brings the icons in step, then sleeps until a switch changes.
    void LateUpdate() override;
    /// A switch changed, or its owner came or went: every menu layer looks again at its next LateUpdate.
    static void SwitchesChanged();
};

} // namespace game
