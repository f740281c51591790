// SPDX-License-Identifier: MIT
// Keeps the panel's featured slot and grid cells in proportion to the width of the games list.
#pragma once

#include "engine/scene/behaviour.h"

namespace engine {
class GridLayoutGroup;
class LayoutElement;
class RectTransform;
} // namespace engine

namespace game {

class ZPlaynookConstraints : public engine::Behaviour {
public:
    engine::RectTransform* m_GamesListMainRect = nullptr;
    engine::LayoutElement* m_FeaturedImageLayoutElement = nullptr;
    float m_ReferenceFeaturedGameOffset = 0;
    engine::GridLayoutGroup* m_GamesGridLayoutGroup = nullptr;
    float m_RefGridElementHeight = 0;

    /// Before the first frame: the rule, then a forced layout.
    void Start() override;
    /// After every frame's updates.
    void LateUpdate() override;
    /// Featured height = half the list's width + offset; cells (half - spacing / 2) wide and half as high
    /// again plus the reference height. Does nothing while a reference is unset.
    void FixConstraints();
};

} // namespace game
