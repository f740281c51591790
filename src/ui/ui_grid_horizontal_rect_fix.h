// SPDX-License-Identifier: MIT
// Sizes a grid's cells once so that a fixed number of them fills the width of a reference rect.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/scene/behaviour.h"

namespace engine {
class GridLayoutGroup;
class RectTransform;
} // namespace engine

namespace game {

class UIGridHorizontalRectFix : public engine::Behaviour {
public:
    /// The rect whose width is shared out.
    engine::RectTransform* m_RectBasis = nullptr;
    /// Must be set; only its presence matters.
    engine::RectTransform* m_RectTransform = nullptr;
    /// (min, max) clamp of the basis width.
    engine::Vec2 m_rectWidthLimit{};
    engine::GridLayoutGroup* m_GridLayoutGroup = nullptr;
    /// Cells across; 0 is a configuration fault, logged, that leaves the cells alone.
    int32_t m_FixedElementCount = 1;
    /// Cell height; 0 or less makes square cells.
    float m_HeightReference = 0;

    /// Fixes the cells, then lays the canvases out so the new cells apply in this frame.
    void Awake() override;
    void GridHorizontalRectFix();
};

} // namespace game
