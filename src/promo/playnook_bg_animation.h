// SPDX-License-Identifier: MIT
// The panel's tiled background, scrolling its texture rectangle at a steady speed.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/behaviour.h"

namespace engine {
class UiRawImage;
}

namespace game {

class PlaynookBGAnimation : public engine::Behaviour {
public:
    /// Texture units per second.
    engine::Vec2 m_scrollingSpeed{};
    engine::UiRawImage* m_ImageComponent = nullptr;

    void Update() override;

    /// The fractional part of v, in [0, 1) for every finite v (0 for anything else).
    static float Wrap01(float v);
};

} // namespace game
