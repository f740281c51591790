// SPDX-License-Identifier: MIT
// The badge on a promoted game's button: its background and its text, styled from a badge style.
#pragma once

#include "engine/scene/behaviour.h"

namespace engine {
class UiImage;
class UiText;
} // namespace engine

namespace game {

class PlaynookBtnTag : public engine::Behaviour {
public:
    engine::UiImage* m_ImageComponent = nullptr;
    engine::UiText* m_TextComponent = nullptr;

    /// Takes badge style `p_tagTypes` of the panel. A number with no style is logged and leaves the look.
    void Initialize(int p_tagTypes);
};

} // namespace game
