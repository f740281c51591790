// SPDX-License-Identifier: MIT
// Lays children out in a grid of equal cells, row by row from the top-left corner.
#pragma once

#include "engine/ui/ui_layout_group.h"

namespace engine {

class GridLayoutGroup : public UiLayoutGroup {
public:
    enum class Constraint { FLEXIBLE, FIXED_COLUMN_COUNT, FIXED_ROW_COUNT };

    Vec2 cellSize() const { return cell_; }
    void SetCellSize(Vec2 s) { cell_ = s; }
    Vec2 spacing() const { return spacing_; }
    void SetSpacing(Vec2 s) { spacing_ = s; }
    Constraint constraint() const { return constraint_; }
    void SetConstraint(Constraint c) { constraint_ = c; }
    /// Columns (FIXED_COLUMN_COUNT) or rows (FIXED_ROW_COUNT); at least 1 is used.
    int constraintCount() const { return count_; }
    void SetConstraintCount(int n) { count_ = n; }

    /// Columns for `childCount` children in a rect `width` wide (FLEXIBLE: as many as fit, at least 1).
    int Columns(int childCount, float width) const;

    float PreferredHeight(float width) const override;
    void Arrange(Vec2 size) override;

private:
    Vec2 cell_{100, 100};
    Vec2 spacing_{};
    Constraint constraint_ = Constraint::FLEXIBLE;
    int count_ = 2;
};

} // namespace engine
