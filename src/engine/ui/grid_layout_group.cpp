// SPDX-License-Identifier: MIT
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"

namespace engine {

// Fills equal cells row by row: Columns settles how many stand side by side, PreferredHeight turns
// that into rows and a height, and Arrange positions the whole block before its cells. The last
// two refill the shared scratch_ list on entry.
int GridLayoutGroup::Columns(int childCount, float width) const {
    const int n = std::max(childCount, 1);
    switch (constraint_) {
    case Constraint::FIXED_COLUMN_COUNT:
        return std::max(count_, 1);
    case Constraint::FIXED_ROW_COUNT:
        // Division rounded up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
        return (n + std::max(count_, 1) - 1) / std::max(count_, 1);
    case Constraint::FLEXIBLE:
        break;
    }
    const float inner = width - float(padding().left + padding().right);
    // The last column has no spacing after it, so one spacing is added back below: 320 inside,
    // cells of 100 and spacing 10 give 330 / 110 = 3 columns.
    const float step = cell_.x + spacing_.x;
    // A small epsilon so a row that fits exactly is not lost to rounding.
    const int fit = step > 0 ? int(std::floor((inner + spacing_.x + 1e-3f) / step)) : n;
    return std::max(fit, 1);
}

float GridLayoutGroup::PreferredHeight(float width) const {
    LayoutChildren(scratch_);
    const int n = int(scratch_.size());
    const int cols = Columns(n, width);
    const int rows = n == 0 ? 0 : (n + cols - 1) / cols;
    const float body = rows == 0 ? 0 : float(rows) * cell_.y + float(rows - 1) * spacing_.y;
    return body + float(padding().top + padding().bottom);
}

void GridLayoutGroup::Arrange(Vec2 size) {
    LayoutChildren(scratch_);
    const int n = int(scratch_.size());
    if (n == 0)
        return;
    // Capped at the child count so that empty columns do not widen the block and skew its
    // alignment.
    const int cols = std::min(Columns(n, size.x), n);
    const int rows = (n + cols - 1) / cols;
    const Vec2 block{float(cols) * cell_.x + float(cols - 1) * spacing_.x,
                     float(rows) * cell_.y + float(rows - 1) * spacing_.y};
    const RectOffset pad = padding();
    // Negative when the cells overflow the padded area.
    const Vec2 free{size.x - float(pad.left + pad.right) - block.x,
                    size.y - float(pad.top + pad.bottom) - block.y};
    const Vec2 k = AlignmentFactor();
    const Vec2 origin{float(pad.left) + free.x * k.x, float(pad.top) + free.y * k.y};
    for (int i = 0; i < n; ++i) {
        const int col = i % cols, row = i / cols;
        Place(
            *scratch_[size_t(i)],
            {origin.x + float(col) * (cell_.x + spacing_.x), origin.y + float(row) * (cell_.y + spacing_.y)},
            cell_);
    }
}

} // namespace engine
