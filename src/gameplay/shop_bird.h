// SPDX-License-Identifier: MIT
// One character's entry in the shop, as the game scene keeps it: what the shop shows and what the kicker
// wears once the character is selected. It belongs to the shop (economy/shop_scene.h draws the entries,
// content/shop_panel_builder.cpp builds them) but stays here: the game scene, below economy/, holds the list.
#pragma once

#include <string>

namespace engine {
class SceneObject;
class UiImage;
} // namespace engine

namespace game {

struct ShopBird {
    engine::SceneObject* objectImage = nullptr; // the character's picture in its entry
    engine::UiImage* imageButtons = nullptr;    // the entry's button face (buy or use look)
    engine::SceneObject* objectPrice = nullptr; // the entry's label; carries a UI text
    std::string spriteImage;                    // recipe put on the kicker when selected
    std::string m_textName;                     // display name
};

} // namespace game
