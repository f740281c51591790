// SPDX-License-Identifier: MIT
// What each menu button of the game scene does, by button name. A button in content/menu.json is built
// only when it has an action here; adding a menu button is one entry in each.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace game {
class GameScene;
}

namespace content {

struct MenuAction {
    std::string name; // the button's object name, as in content/menu.json
    std::function<void(game::GameScene&)> click;
    std::function<bool()> isOn; // a switch's state (its on / off icon); empty for a plain button
};

const std::vector<MenuAction>& MenuActions();
/// The action of this button, or none.
const MenuAction* FindMenuAction(const std::string& name);

} // namespace content
