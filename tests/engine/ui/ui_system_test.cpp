// SPDX-License-Identifier: MIT
// The UI system: raycast order and filtering, and the delivery of pointer-down, pointer-up and click.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_pointer_events.h"
#include "engine/ui/ui_system.h"
#include "ui_support.h"

using namespace engine;

namespace {

// Drives the UI system with simulated pointer input and checks which elements are hit and which
// listeners run. Tests build canvases and boxes through the shared fixture, press, move and
// release at screen points, then compare the strings that listeners appended to one log. Screen
// points are pixels with y growing downwards, while element positions are offsets with y growing
// upwards, so an element at {0, 500} is centred at screen y 640 - 500 = 140. The log keeps growing
// until a test clears it, so each comparison covers what was recorded since the last clear. The
// scrolling tests add a list with known geometry on top of the same helpers.
constexpr Vec2 kCentre{360, 640};

class UiSystemTest : public testing_support::UiFixture {
protected:
    // Keeps the order RaycastAll returned, so comparing the result checks the draw order as well
    // as the set of elements hit.
    std::vector<std::string> HitNames(Vec2 at) {
        std::vector<std::string> names;
        for (const UiRaycastHit& h : Ui::RaycastAll(at))
            names.push_back(h.object->name());
        return names;
    }
    /// A button that logs "name:down" and "name:click".
    UiButton& Button(const std::string& name, SceneObject& parent, Vec2 at, Vec2 size) {
        auto& b = Box(name, parent, at, size).AddComponent<UiButton>();
        // The listeners capture the name by value because they run long after this call's
        // reference argument may be gone.
        b.AddOnPointerDown([this, name] { log.push_back(name + ":down"); });
        b.AddOnClick([this, name] { log.push_back(name + ":click"); });
        return b;
    }
    std::vector<std::string> log;
};

using Names = std::vector<std::string>;

TEST_F(UiSystemTest, RaycastListsEveryElementTopmostFirst) {
    SceneObject& low = MakeCanvas("Low", 0);
    SceneObject& high = MakeCanvas("High", 5);
    // Anchors at opposite corners with a zero size delta stretch this element over the whole
    // canvas, which is why it is still hit at {10, 10}.
    Element("Back", low, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    SceneObject& front = Box("Front", low, {0, 0}, {300, 300});
    Box("Child", front, {0, 0}, {100, 100});
    Box("Top", high, {0, 0}, {50, 50});
    // A later canvas of the same order draws above an earlier one.
    SceneObject& sameOrder = MakeCanvas("SameOrderLater", 0);
    Box("Later", sameOrder, {0, 0}, {20, 20});

    EXPECT_EQ(HitNames(kCentre), (Names{"Top", "Later", "Child", "Front", "Back"}));
    // 100 px right of the centre is inside Front, whose half width is 150, but outside Child (50),
    // Top (25) and Later (10).
    EXPECT_EQ(HitNames({360 + 100, 640}), (Names{"Front", "Back"}));
    EXPECT_EQ(HitNames({10, 10}), (Names{"Back"}));
}

// One way to take an element out of the hits. The label gives the test its name and explains a
// failure; the function gets the upper canvas and the element on it, and changes either.
struct Filter {
    const char* what;
    std::function<void(SceneObject& canvas, SceneObject& top)> apply;
};
// GoogleTest finds this by argument-dependent lookup and prints the label in place of the struct's
// raw bytes.
void PrintTo(const Filter& c, std::ostream* os) { *os << c.what; }


class RaycastFilterTest : public UiSystemTest, public ::testing::WithParamInterface<Filter> {};

// The first check proves that Top is hit before the filter is applied, so its absence afterwards
// is the filter's doing. Under sits on a canvas of its own, so a filter that switches off the
// whole upper canvas must leave it in the hits.
TEST_P(RaycastFilterTest, TakesTheTopElementOutOfTheHits) {
    SceneObject& base = MakeCanvas("Base", 0);
    Box("Under", base, {0, 0}, {200, 200});
    SceneObject& over = MakeCanvas("Over", 1);
    SceneObject& top = Box("Top", over, {0, 0}, {200, 200});
    ASSERT_EQ(HitNames(kCentre), (Names{"Top", "Under"}));
    GetParam().apply(over, top);
    EXPECT_EQ(HitNames(kCentre), (Names{"Under"})) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Filters, RaycastFilterTest,
    ::testing::Values(
        Filter{"inactive object", [](SceneObject&, SceneObject& top) { top.SetActive(false); }},
        Filter{"inactive parent", [](SceneObject& canvas, SceneObject&) { canvas.SetActive(false); }},
        Filter{"not a raycast target",
               [](SceneObject&, SceneObject& top) { top.GetComponent<UiImage>()->SetRaycastTarget(false); }},
        Filter{"graphic disabled",
               [](SceneObject&, SceneObject& top) { top.GetComponent<UiImage>()->SetEnabled(false); }},
        Filter{"canvas group does not block raycasts",
               [](SceneObject& canvas, SceneObject&) {
                   canvas.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
               }},
        Filter{"canvas raycaster switched off",
               [](SceneObject& canvas, SceneObject&) {
                   canvas.AddComponent<GraphicRaycaster>().SetEnabled(false);
               }},
        Filter{"outside a scroll view's viewport",
               [](SceneObject& canvas, SceneObject& top) {
                   // The view moves 400 up and Top moves 400 down inside it, so Top stays at the
                   // screen centre, where it was hit before. Only the view's clipping can then
                   // remove it; without the second offset the test would pass merely because Top
                   // had moved away.
                   SceneObject& view = canvas.scene().CreateObject("View", &canvas);
                   auto& rt = view.AddComponent<RectTransform>();
                   rt.SetAnchoredPosition({0, 400});
                   view.AddComponent<ScrollRect>();
                   top.SetParent(&view, false);
                   top.transform().SetLocalPosition({0, -400, 0});
               }}),
    [](const ::testing::TestParamInfo<Filter>& param) { return testing_support::CaseName(param.param.what); });

TEST_F(UiSystemTest, ClickNeedsPressAndReleaseOnTheSameButton) {
    SceneObject& canvas = MakeCanvas("Canvas");
    Button("A", canvas, {-200, 0}, {100, 100});
    Button("B", canvas, {200, 0}, {100, 100});
    // The canvas centre is at x 360, so the buttons at -200 and 200 are centred on 160 and 560.
    const Vec2 a{160, 640}, b{560, 640};

    Tap(a);
    EXPECT_EQ(log, (Names{"A:down", "A:click"}));
    log.clear();
    Down(a);
    Up(b);
    EXPECT_EQ(log, (Names{"A:down"})) << "released elsewhere: no click for either";
    log.clear();
    Down(a);
    Move(b);
    Move(a);
    Up(a);
    EXPECT_EQ(log, (Names{"A:down", "A:click"})) << "wandering off and back still clicks";
    log.clear();
    Down(a);
    // A second press without a release in between replaces the first, so the release on B
    // completes B's click and A gets none.
    Down(b);
    Up(b);
    EXPECT_EQ(log, (Names{"A:down", "B:down", "B:click"})) << "a press whose release was lost never clicks";
}

// A real click is a press and, some frames later, a release at the same point; the button may bounce,
// shrink or slide in between (a button's entrance animation) and the click still belongs to it.
enum class Change { NONE, SHRINK, SLIDE, HIDE, PANEL, SHRINK_THEN_PANEL };
// One change made between press and release, the point of the release, and whether a click must
// follow.
struct Between {
    const char* what;
    Change change;
    Vec2 release;
    bool clicks;
};
void PrintTo(const Between& c, std::ostream* os) {
    *os << c.what;
}

class ClickWhileItMovesTest : public UiSystemTest, public ::testing::WithParamInterface<Between> {};

// Pressed 60 px right of the centre of a 200 x 100 button at the centre of the screen.
constexpr Vec2 kNearEdge{360 + 60, 640};

TEST_P(ClickWhileItMovesTest, TheReleaseBelongsToThePress) {
    const Between& c = GetParam();
    SceneObject& canvas = MakeCanvas("Canvas");
    // This box is hit once the button has shrunk or slid away, so those cases show that another
    // element under the pointer, lying below the button, does not take the click from it.
    Box("Under", canvas, {0, 0}, {720, 1280}); // the playfield under the HUD's buttons
    SceneObject& button = Button("A", canvas, {0, 0}, {200, 100}).object();
    Down(kNearEdge);
    if (c.change == Change::SHRINK || c.change == Change::SHRINK_THEN_PANEL)
        button.transform().SetLocalScale({0.5f, 0.5f, 1});
    if (c.change == Change::SLIDE)
        button.transform().SetLocalPosition({-150, 0, 0});
    if (c.change == Change::HIDE)
        button.SetActive(false);
    // The panel is created after the press and on a higher canvas, so it covers the release point
    // from above. That cancels the click, even when the button has already shrunk from under the
    // pointer.
    if (c.change == Change::PANEL || c.change == Change::SHRINK_THEN_PANEL)
        Box("Panel", MakeCanvas("Modal", 5), {0, 0}, {720, 1280});
    Up(c.release);
    EXPECT_EQ(log, c.clicks ? (Names{"A:down", "A:click"}) : (Names{"A:down"}));
}

// The button spans x 260 to 460 at the press, which is made at 420. Shrinking leaves 310 to 410
// and sliding leaves 110 to 310, both without 420, yet the click counts because the release lies
// in the rect held at the press. A release at 480 is outside that rect and does not click.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClickWhileItMovesTest,
    ::testing::Values(
        Between{"still", Change::NONE, kNearEdge, true},
        Between{"shrank from under the pointer", Change::SHRINK, kNearEdge, true},
        Between{"slid from under the pointer", Change::SLIDE, kNearEdge, true},
        Between{"released outside the rect it had at the press", Change::SHRINK, {360 + 120, 640}, false},
        Between{"hidden", Change::HIDE, kNearEdge, false},
        Between{"a panel opened over it", Change::PANEL, kNearEdge, false},
        Between{"a panel opened over it after it shrank", Change::SHRINK_THEN_PANEL, kNearEdge, false}),
    [](const ::testing::TestParamInfo<Between>& param) {
        return testing_support::CaseName(param.param.what);
    });

TEST_F(UiSystemTest, PointerDownGoesToTheTopmostButtonOnly) {
    SceneObject& canvas = MakeCanvas("Canvas");
    Button("Under", canvas, {0, 0}, {300, 300});
    UiButton& over = Button("Over", canvas, {0, 0}, {100, 100});
    Tap(kCentre);
    EXPECT_EQ(log, (Names{"Over:down", "Over:click"}));

    // Not interactable: it ignores the pointer but still shields the button below.
    log.clear();
    // An empty log means two things here: Over did not react, and the press did not fall through
    // to Under.
    over.SetInteractable(false);
    Tap(kCentre);
    EXPECT_TRUE(log.empty());
    over.SetInteractable(true);
    canvas.AddComponent<CanvasGroup>().SetInteractable(false);
    Tap(kCentre);
    EXPECT_TRUE(log.empty()) << "a canvas group that stops input";
    canvas.GetComponent<CanvasGroup>()->SetInteractable(true);

    // A disabled button component lets the press reach a button on its parent.
    log.clear();
    auto& parentButton = canvas.AddComponent<UiButton>();
    parentButton.AddOnClick([this] { log.push_back("Canvas:click"); });
    // The canvas's own image must not be a raycast target, so the press can reach the canvas
    // button only by climbing from Over. Under is a sibling of Over, not a parent, and so is not
    // on that path.
    canvas.AddComponent<UiImage>().SetRaycastTarget(false);
    // Only the button component is disabled; the box's image still takes the hit, which is where
    // the search up the parents starts.
    over.SetEnabled(false);
    Tap(kCentre);
    EXPECT_EQ(log, (Names{"Canvas:click"}));
}

TEST_F(UiSystemTest, PressedLookTintsTheTargetWhileHeldOver) {
    SceneObject& canvas = MakeCanvas("Canvas");
    UiButton& b = Button("A", canvas, {0, 0}, {100, 100});
    UiImage& image = *b.object().GetComponent<UiImage>();
    Down(kCentre);
    EXPECT_EQ(image.tint(), b.pressedColor());
    // The pointer leaves while still pressed, so the normal tint comes back before any release.
    Move({10, 10});
    EXPECT_EQ(image.tint(), b.normalColor());
    Up({10, 10});
    b.SetInteractable(false);
    // The canvases are updated before the tint is read, so the check sees the state after the
    // change.
    Ui::ForceUpdateCanvases();
    EXPECT_EQ(image.tint(), b.disabledColor());
}

TEST_F(UiSystemTest, PointerEventsGetDownOverThemAndUpWherever) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& control = Element("Play", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& events = control.AddComponent<UiPointerEvents>();
    // The cast to int keeps the log text short and exact, such as "down@360" without decimals.
    events.AddOnDown([this](Vec2 p) { log.push_back("down@" + std::to_string(int(p.x))); });
    events.AddOnUp([this](Vec2 p) { log.push_back("up@" + std::to_string(int(p.x))); });
    // It covers x 260 to 460 and y 90 to 190 and, as a later sibling, lies above the full-screen
    // control.
    SceneObject& blocker = Box("Blocker", canvas, {0, 500}, {200, 100});

    Down(kCentre);
    EXPECT_TRUE(events.isHeld());
    // Released over the blocker: the up still goes to the control that got the down.
    Up({360, 140});
    EXPECT_EQ(log, (Names{"down@360", "up@360"}));

    log.clear();
    Tap({360, 140});
    EXPECT_TRUE(log.empty()) << "a press on the blocker never reaches the control";
    blocker.SetActive(false);
    Tap({360, 140});
    EXPECT_EQ(log, (Names{"down@360", "up@360"}));
}

TEST_F(UiSystemTest, ThrowingListenerIsLoggedAndTheOthersRun) {
    SceneObject& canvas = MakeCanvas("Canvas");
    auto& b = Box("A", canvas, {0, 0}, {100, 100}).AddComponent<UiButton>();
    // The throwing listener is added first, so the second one runs only if the exception is caught
    // for each listener separately.
    b.AddOnClick([] { throw std::runtime_error("boom"); });
    b.AddOnClick([this] { log.push_back("second"); });
    Tap(kCentre);
    EXPECT_EQ(log, (Names{"second"}));
    EXPECT_TRUE(
        testing_support::Logged(engine, LogLevel::ERROR, "Exception in UiButton.onClick on 'A': boom"));
}

// The view covers screen y 440 to 840. With 1000 units of content the list can travel 600: its top
// is at 440 when the normalized position is 1 and at 840 - 1000 = -160 when it is 0.
class ScrollRectTest : public UiSystemTest {
protected:
    // A 400-unit view over a column of ten 100-unit rows (1000 units of content), top row a button.
    ScrollRectTest() {
        SceneObject& canvas = MakeCanvas("Canvas");
        SceneObject& view = Box("View", canvas, {0, 0}, {300, 400});
        scroll = &view.AddComponent<ScrollRect>();
        SceneObject& content = Element("Content", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}, false);
        auto& grid = content.AddComponent<GridLayoutGroup>();
        grid.SetCellSize({300, 100});
        grid.SetConstraint(GridLayoutGroup::Constraint::FIXED_COLUMN_COUNT);
        grid.SetConstraintCount(1);
        grid.SetFitContentHeight(true);
        scroll->SetContent(content.GetComponent<RectTransform>());
        for (int i = 0; i < 10; ++i) {
            SceneObject& row = Box("Row" + std::to_string(i), content, {0, 0}, {10, 10});
            if (i == 0)
                row.AddComponent<UiButton>().AddOnClick([this] { log.push_back("row0"); });
        }
    }
    // Screen y of the content's top edge; it falls as the list scrolls towards its end.
    float ContentTop() { return ScreenRect(*engine.scenes().Find("Content")).y; }
    ScrollRect* scroll;
};

TEST_F(ScrollRectTest, ATapIntoAListThatMovedUnderThePointerClicksNothing) {
    // A list still moving (a flick coasting): the row pressed slides on and the one before it comes
    // under the pointer; that tap stops nothing and clicks neither.
    scroll->SetInertia(false);
    engine.scenes().Find("Row5")->AddComponent<UiButton>().AddOnClick([this] { log.push_back("row5"); });
    // At 0.5 the content's top is at 440 - 300 = 140, so Row5 spans 640 to 740 and the press at
    // 690 lands on it. At 0.6 the top is at 440 - 240 = 200, which puts Row5 at 700 to 800 and
    // Row4 under the pointer. Unlike a button that slides by itself, a row carried off by its list
    // gets no click.
    scroll->SetVerticalNormalizedPosition(0.5f);
    Down({360, 690});
    scroll->SetVerticalNormalizedPosition(0.6f);
    Up({360, 690});
    EXPECT_TRUE(log.empty());
}

TEST_F(ScrollRectTest, DragScrollsWithinTheEdgesAndCancelsTheClick) {
    // Without inertia the content stays where the drag left it, so the positions can be checked
    // exactly.
    scroll->SetInertia(false);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    EXPECT_NEAR(ContentTop(), 440, 0.25f);
    // Press on the top row's button and drag up by 200 pixels.
    Down({360, 490});
    Move({360, 390});
    Move({360, 290});
    Up({360, 290});
    EXPECT_NEAR(ContentTop(), 240, 0.25f);
    EXPECT_TRUE(log.empty()) << "a drag is not a click";

    // Dragging far down stops at the top edge.
    Down({360, 500});
    // A drag of 700 would take the top from 240 to 940; it is held at 440. Row0 is then back at
    // 440 to 540, where the tap at 490 finds it.
    Move({360, 1200});
    Up({360, 1200});
    EXPECT_NEAR(ContentTop(), 440, 0.25f);
    Tap({360, 490});
    EXPECT_EQ(log, (Names{"row0"}));

    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(ScreenRect(*engine.scenes().Find("Content")).yMax(), 840, 0.25f)
        << "bottom at the view's bottom";
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
}

TEST_F(ScrollRectTest, AFlickCoastsOnAndComesToRest) {
    Down({360, 700});
    // Ten small steps give the scroll view a steady movement from which to take a release
    // velocity; one jump would not resemble a flick.
    for (int y = 680; y >= 500; y -= 20)
        Move({360, float(y)});
    Up({360, 500});
    const float released = ContentTop();
    EXPECT_GT(scroll->velocity(), 0);
    // The limit of 600 frames, ten seconds of game time, ends the loop even if the list never
    // settles. The velocity must reach exactly zero, not merely become small.
    for (int i = 0; i < 600 && scroll->velocity() != 0; ++i)
        engine.Frame(1.0 / 60);
    EXPECT_EQ(scroll->velocity(), 0);
    EXPECT_LT(ContentTop(), released) << "kept moving up after the release";
    EXPECT_GE(ContentTop(), 840 - 1000 - 0.25f) << "but never past the bottom edge";
}

} // namespace
