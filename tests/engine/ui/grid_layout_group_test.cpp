// SPDX-License-Identifier: MIT
// Layout groups: grid cells by row, skipped children, alignment, and a vertical stack that sizes a grid.
#include <gtest/gtest.h>

#include "engine/ui/grid_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/vertical_layout_group.h"
#include "ui_support.h"

using namespace engine;
using testing_support::ExpectRect;

namespace {

class LayoutTest : public testing_support::UiFixture {};

TEST_F(LayoutTest, GridPlacesActiveChildrenRowByRow) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& panel = Box("Panel", canvas, {0, 0}, {600, 400}); // screen x 60..660, y 440..840
    auto& grid = panel.AddComponent<GridLayoutGroup>();
    grid.SetCellSize({100, 50});
    grid.SetSpacing({10, 20});
    grid.SetPadding({5, 0, 7, 0});
    grid.SetConstraint(GridLayoutGroup::Constraint::FIXED_COLUMN_COUNT);
    grid.SetConstraintCount(3);
    std::vector<SceneObject*> cells;
    for (int i = 0; i < 7; ++i)
        cells.push_back(&Box("Cell" + std::to_string(i), panel, {500, 500}, {1, 1}));
    cells[1]->SetActive(false);                                    // skipped
    cells[2]->AddComponent<LayoutElement>().SetIgnoreLayout(true); // left where it is
    Ui::ForceUpdateCanvases();

    // Laid out: 0, 3, 4 on the first row, 5, 6 on the second.
    ExpectRect(ScreenRect(*cells[0]), 65, 447, 100, 50);
    ExpectRect(ScreenRect(*cells[3]), 175, 447, 100, 50);
    ExpectRect(ScreenRect(*cells[4]), 285, 447, 100, 50);
    ExpectRect(ScreenRect(*cells[5]), 65, 517, 100, 50);
    ExpectRect(ScreenRect(*cells[6]), 175, 517, 100, 50);
    ExpectRect(ScreenRect(*cells[2]), 359.5f + 500, 639.5f - 500, 1, 1);
    EXPECT_FLOAT_EQ(grid.PreferredHeight(600), 7 + 50 + 20 + 50);

    // Centred along the top: the three columns (320 wide) share the 595 left over by the padding.
    grid.SetChildAlignment(ChildAlignment::UPPER_CENTER);
    Ui::ForceUpdateCanvases();
    EXPECT_NEAR(ScreenRect(*cells[0]).x, 60 + 5 + (595 - 320) / 2.0f, 0.25f);
}

TEST_F(LayoutTest, FlexibleGridFitsAsManyColumnsAsTheWidthHolds) {
    SceneObject& canvas = MakeCanvas("Canvas");
    auto& grid = Box("Panel", canvas, {0, 0}, {330, 400}).AddComponent<GridLayoutGroup>();
    grid.SetCellSize({100, 100});
    grid.SetSpacing({15, 0});
    EXPECT_EQ(grid.Columns(5, 330), 3); // 3 * 100 + 2 * 15 = 330 fits exactly
    EXPECT_EQ(grid.Columns(5, 329), 2);
    EXPECT_EQ(grid.Columns(5, 50), 1);
}

TEST_F(LayoutTest, VerticalStackTakesPreferredHeightsAndFitsItsContent) {
    SceneObject& canvas = MakeCanvas("Canvas");
    // A list 600 wide, its top at the canvas top: a featured slot, then a grid of two columns.
    SceneObject& list = Element("List", canvas, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {600, 0}, false);
    auto& stack = list.AddComponent<VerticalLayoutGroup>();
    stack.SetSpacing(10);
    stack.SetFitContentHeight(true);
    SceneObject& featured = Box("Featured", list, {0, 0}, {50, 50});
    featured.AddComponent<LayoutElement>().SetPreferredHeight(340);
    SceneObject& gridObject = Box("Grid", list, {0, 0}, {50, 50}, false);
    auto& grid = gridObject.AddComponent<GridLayoutGroup>();
    grid.SetCellSize({290, 175});
    grid.SetSpacing({20, 20});
    grid.SetConstraint(GridLayoutGroup::Constraint::FIXED_COLUMN_COUNT);
    grid.SetConstraintCount(2);
    for (int i = 0; i < 3; ++i)
        Box("Game" + std::to_string(i), gridObject, {0, 0}, {1, 1});
    Ui::ForceUpdateCanvases();

    ExpectRect(ScreenRect(featured), 60, 0, 600, 340);
    ExpectRect(ScreenRect(gridObject), 60, 350, 600, 175 * 2 + 20);
    ExpectRect(ScreenRect(*engine.scenes().Find("Game2")), 60, 350 + 195, 290, 175);
    EXPECT_FLOAT_EQ(list.GetComponent<RectTransform>()->rect().height, 340 + 10 + 370);
}

} // namespace
