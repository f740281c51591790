// SPDX-License-Identifier: MIT
// The panel's layout rule: featured height and grid cells from the list's width.

#include "engine/ui/grid_layout_group.h"
#include "engine/ui/layout_element.h"
#include "promo/z_playnook_constraints.h"
#include "ui_support.h"

namespace {

// Checks that the constraints component derives the featured slot's height and the grid's cell
// size from the width of the games list. One table of layouts gives expected sizes after a frame.
// A second test applies a chain of changes to the rule's inputs and outputs and compares the sizes
// left by the frames with those of a direct call to FixConstraints. The last test leaves
// references unset and expects the grid to stay untouched.
struct Layout {
    const char* name;
    float width, spacing, offset, reference;
    float featured;
    engine::Vec2 cell;
};
void PrintTo(const Layout& c, std::ostream* os) { *os << c.name; }

class ConstraintsTest : public testing_support::UiFixture, public ::testing::WithParamInterface<Layout> {};

TEST_P(ConstraintsTest, SizesFollowTheListWidth) {
    const Layout& p = GetParam();
    engine::SceneObject& canvas = MakeCanvas("canvas");
    engine::SceneObject& list = Box("list", canvas, {}, {p.width, 900}, false);
    auto& featured = Box("featured", list, {}, {10, 10}, false).AddComponent<engine::LayoutElement>();
    auto& grid = Box("grid", list, {}, {10, 10}, false).AddComponent<engine::GridLayoutGroup>();
    // Only the horizontal spacing enters the expected sizes; the vertical 7 is there to show up if
    // the two were mixed up.
    grid.SetSpacing({p.spacing, 7});
    auto& fit = canvas.AddComponent<game::ZPlaynookConstraints>();
    fit.m_GamesListMainRect = list.GetComponent<engine::RectTransform>();
    fit.m_FeaturedImageLayoutElement = &featured;
    fit.m_ReferenceFeaturedGameOffset = p.offset;
    fit.m_GamesGridLayoutGroup = &grid;
    fit.m_RefGridElementHeight = p.reference;
    engine.Frame(1.0 / 60);
    EXPECT_FLOAT_EQ(featured.preferredHeight(), p.featured);
    EXPECT_FLOAT_EQ(grid.cellSize().x, p.cell.x);
    EXPECT_FLOAT_EQ(grid.cellSize().y, p.cell.y);
    // Kept after every frame: a wider list resizes at once.
    list.GetComponent<engine::RectTransform>()->SetSizeDelta({p.width * 2, 900});
    engine.Frame(1.0 / 60);
    // Half of the doubled width is the original width, so the first layout now gives 600 + 40 =
    // 640.
    EXPECT_FLOAT_EQ(featured.preferredHeight(), p.width + p.offset);
}

// For the first layout the height is 600 / 2 + 40 = 340, the cell width (600 - 20) / 2 = 290 and
// the cell height 290 / 2 + 30 = 175. The second has no offsets, which leaves the plain halves
// 200, 200 and 100.
INSTANTIATE_TEST_SUITE_P(Layouts, ConstraintsTest,
                         ::testing::Values(Layout{"SixHundredWide", 600, 20, 40, 30, 340, {290, 175}},
                                           Layout{"NoOffsetsNoSpacing", 400, 0, 0, 0, 200, {200, 100}}),
                         [](const auto& p) { return std::string(p.param.name); });

using ConstraintsFollowTest = testing_support::UiFixture;

// The rule runs again only after something it reads or writes changed: after each change of the table
// (and after none) the sizes are those a fresh run of the rule gives.
TEST_F(ConstraintsFollowTest, SizesAreThoseAFreshRunGivesAfterEachKindOfChange) {
    engine::SceneObject& canvas = MakeCanvas("canvas");
    // Anchored to the whole canvas with no size of its own, so the holder follows the screen size
    // and passes it on to a stretched list.
    engine::SceneObject& holder = Element("holder", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}, false);
    engine::SceneObject& list = Box("list", holder, {}, {600, 900}, false);
    engine::SceneObject& other = Box("other", canvas, {}, {300, 900}, false);
    auto& featured = Box("featured", list, {}, {10, 10}, false).AddComponent<engine::LayoutElement>();
    auto& grid = Box("grid", list, {}, {10, 10}, false).AddComponent<engine::GridLayoutGroup>();
    grid.SetSpacing({20, 7});
    auto& fit = canvas.AddComponent<game::ZPlaynookConstraints>();
    fit.m_GamesListMainRect = list.GetComponent<engine::RectTransform>();
    fit.m_FeaturedImageLayoutElement = &featured;
    fit.m_ReferenceFeaturedGameOffset = 40;
    fit.m_GamesGridLayoutGroup = &grid;
    fit.m_RefGridElementHeight = 30;
    auto* listRect = list.GetComponent<engine::RectTransform>();
    auto* holderRect = holder.GetComponent<engine::RectTransform>();
    // The changes act on the same objects and add up. At the last step the list is 300 wide with
    // offset 12, spacing 8 and reference height 55, so the height is 150 + 12 = 162 and the cell
    // is 146 by 73 + 55 = 128.
    testing_support::AfterEachChange(engine, {
        {"first frame", [] {}},
        {"nothing changed", [] {}},
        {"list width", [&] { listRect->SetSizeDelta({500, 900}); }},
        {"list stretched with its parent", [&] {
             // With the anchors apart, the list's width is its parent's less 100. From here on a
             // screen or holder change alters the width without any write to the list's own
             // rectangle.
             listRect->SetAnchorMin({0, 0});
             listRect->SetAnchorMax({1, 1});
             listRect->SetSizeDelta({-100, 0});
         }},
        {"screen size", [&] { engine.SetScreenSize(1440, 2560); }},
        {"parent resized", [&] { holderRect->SetAnchorMax({0.5f, 1}); }},
        {"featured offset", [&] { fit.m_ReferenceFeaturedGameOffset = 12; }},
        {"grid reference height", [&] { fit.m_RefGridElementHeight = 55; }},
        {"grid spacing", [&] { grid.SetSpacing({8, 7}); }},
        {"height written by someone else", [&] { featured.SetPreferredHeight(3); }},
        {"cells written by someone else", [&] { grid.SetCellSize({1, 2}); }},
        {"another list", [&] { fit.m_GamesListMainRect = other.GetComponent<engine::RectTransform>(); }},
    }, [&](const char* what) {
        // Read before the direct call below, which overwrites both sizes.
        const float height = featured.preferredHeight();
        const engine::Vec2 cell = grid.cellSize();
        fit.FixConstraints();
        // Exact comparison is right here, as both sides come from the same rule on the same
        // inputs.
        EXPECT_EQ(height, featured.preferredHeight()) << what;
        EXPECT_EQ(cell.x, grid.cellSize().x) << what;
        EXPECT_EQ(cell.y, grid.cellSize().y) << what;
    });
}

using ConstraintsUnsetTest = testing_support::UiFixture;

// The list and the featured element stay null, so the frame must pass without using them or
// writing the one reference that is set.
TEST_F(ConstraintsUnsetTest, WithAReferenceUnsetNothingChanges) {
    engine::SceneObject& canvas = MakeCanvas("canvas");
    auto& grid = Box("grid", canvas, {}, {10, 10}, false).AddComponent<engine::GridLayoutGroup>();
    auto& fit = canvas.AddComponent<game::ZPlaynookConstraints>();
    fit.m_GamesGridLayoutGroup = &grid;
    engine.Frame(1.0 / 60);
    // Nothing in this test sets a cell size, so 100 is the width the group started with.
    EXPECT_FLOAT_EQ(grid.cellSize().x, 100);
}

} // namespace
