// SPDX-License-Identifier: MIT
#include "ui/ui_grid_horizontal_rect_fix.h"

#include <algorithm>

#include "engine/core/logger.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace game {

// Divides a clamped reference width among a fixed number of cells and writes the result to the
// grid as its cell size. The size has to be set before the canvases are updated, or that layout
// pass would still use the old cells.
void UIGridHorizontalRectFix::Awake() {
    GridHorizontalRectFix();
    engine::Ui::ForceUpdateCanvases();
}

void UIGridHorizontalRectFix::GridHorizontalRectFix() {
    if (!m_GridLayoutGroup || !m_RectTransform)
        return;
    // The count check also keeps the division below from dividing by zero.
    if (!m_RectBasis || m_FixedElementCount <= 0) {
        engine::Log::Warning("UIGridHorizontalRectFix on '" + object().name() +
                             "': needs a basis rect and a cell count above 0; cells left as they are");
        return;
    }
    // std::clamp is undefined for min > max; keep the lower bound winning as a max-then-min would.
    const float w = std::max(m_rectWidthLimit.x, std::min(m_RectBasis->rect().width, m_rectWidthLimit.y));
    const int p = m_GridLayoutGroup->padding().left / 2; // whole-number halving, towards zero
    // Half the left padding comes off each cell: a width of 600 with 4 cells and a left padding of
    // 20 gives 150 - 10 = 140.
    const float cellWidth = w / static_cast<float>(m_FixedElementCount) - static_cast<float>(p);
    const float cellHeight = m_HeightReference > 0 ? m_HeightReference : cellWidth;
    m_GridLayoutGroup->SetCellSize({cellWidth, cellHeight});
}

} // namespace game
