// SPDX-License-Identifier: MIT
// A promoted game's button (the featured slot and every grid button): its icon, its badge and its tap.
#pragma once

#include <string>

#include "engine/scene/behaviour.h"

namespace engine {
class UiButton;
class UiImage;
} // namespace engine

namespace game {

struct PlaynookData;
class PlaynookBtnTag;

class PlaynookBtn : public engine::Behaviour {
public:
    /// The game shown; owned by the panel's lists, which never move an entry once buttons show it.
    PlaynookData* data = nullptr;
    PlaynookBtnTag* gameTag = nullptr;
    engine::UiButton* m_ButtonComponent = nullptr;
    engine::UiImage* m_ImageComponent = nullptr;

    /// Binds the tap to ButtonPressed.
    void Awake() override;
    /// Shows `p_data`; a game of tag 3 is greyed and stops taking taps for good. None empties the slot.
    void Initialize(PlaynookData* p_data);
    /// Shows the badge only while the game is not installed, styled by its tag when above 0.
    void RefreshGameButtonData();
    /// Starts the game or opens its store page.
    void ButtonPressed();

    static constexpr const char* kIconFolder = "Playnook/Icons/";
};

} // namespace game
