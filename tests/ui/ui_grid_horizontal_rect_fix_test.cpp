// SPDX-License-Identifier: MIT
// The grid fixer's cell sizes for a basis of a given width.
#include "engine/ui/grid_layout_group.h"
#include "ui/ui_grid_horizontal_rect_fix.h"
#include "ui_support.h"

namespace {

// Compares the cell size that the fixer gives a grid with hand-worked values. Build makes a canvas
// with two sibling boxes, basis and grid, fills in the fixer while the grid's object is inactive
// and then activates it, which applies the fix without a frame. The tests read the outcome through
// the grid pointer that Build sets, so Build must come first.
struct Cells {
    const char* name;
    float basisWidth;
    engine::Vec2 limits;
    int count;
    int leftPadding;
    float heightReference;
    engine::Vec2 expected;
};
void PrintTo(const Cells& c, std::ostream* os) { *os << c.name; }

class GridFixTest : public testing_support::UiFixture, public ::testing::WithParamInterface<Cells> {
protected:
    /// A canvas holding the basis rect and the grid; the fixer sits on the grid.
    game::UIGridHorizontalRectFix& Build(bool withGrid, bool withRect) {
        engine::SceneObject& canvas = MakeCanvas("canvas");
        engine::SceneObject& basis = Box("basis", canvas, {}, {GetParam().basisWidth, 100}, false);
        engine::SceneObject& gridObject = Box("grid", canvas, {}, {700, 700}, false);
        grid = &gridObject.AddComponent<engine::GridLayoutGroup>();
        // Neither the 7 nor the spacing of 13 enters the expected sizes, so a fixer that counted
        // them would fail.
        grid->SetPadding({GetParam().leftPadding, 7, 0, 0});
        grid->SetSpacing({13, 13});
        gridObject.SetActive(false);
        auto& fix = gridObject.AddComponent<game::UIGridHorizontalRectFix>();
        fix.m_RectBasis = basis.GetComponent<engine::RectTransform>();
        fix.m_RectTransform = withRect ? gridObject.GetComponent<engine::RectTransform>() : nullptr;
        fix.m_GridLayoutGroup = withGrid ? grid : nullptr;
        fix.m_rectWidthLimit = GetParam().limits;
        fix.m_FixedElementCount = GetParam().count;
        fix.m_HeightReference = GetParam().heightReference;
        gridObject.SetActive(true); // created: the fix runs now
        return fix;
    }
    engine::GridLayoutGroup* grid = nullptr;
};

TEST_P(GridFixTest, SharesTheClampedWidthOut) {
    Build(true, true);
    EXPECT_FLOAT_EQ(grid->cellSize().x, GetParam().expected.x);
    EXPECT_FLOAT_EQ(grid->cellSize().y, GetParam().expected.y);
}

TEST_P(GridFixTest, LeavesTheCellsAloneWithoutGridOrRect) {
    Build(true, false);
    // Build sets no cell size, so 100 by 100 is what the new grid came with; a null rect must
    // leave it so.
    EXPECT_FLOAT_EQ(grid->cellSize().x, 100);
    EXPECT_FLOAT_EQ(grid->cellSize().y, 100);
}

// The basis width is clamped, divided by the count and reduced by half the left padding in whole
// numbers: 1000 becomes 800, and 800 / 4 - 10 / 2 = 195. Padding 3 takes off 1, and -3 adds 1. A
// height reference of 0 gives square cells, while 120 or 50 becomes the height.
INSTANTIATE_TEST_SUITE_P(
    Cells, GridFixTest,
    ::testing::Values(Cells{"SquareCellsFromAClampedBasis", 1000, {0, 800}, 4, 10, 0, {195, 195}},
                      Cells{"FixedHeight", 1000, {0, 800}, 4, 10, 120, {195, 120}},
                      Cells{"OddPaddingHalvesDown", 1000, {0, 800}, 4, 3, 0, {199, 199}},
                      Cells{"NegativePaddingHalvesTowardsZero", 1000, {0, 800}, 4, -3, 0, {201, 201}},
                      Cells{"NarrowBasisRaisedToTheMinimum", 300, {400, 800}, 2, 0, 50, {200, 50}},
                      Cells{"ThreeAcrossInsideTheLimits", 600, {0, 800}, 3, 0, 0, {200, 200}}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
