// SPDX-License-Identifier: MIT
// Rect transforms: anchors, pivots and offsets placed on the screen through a canvas that expands from
// 720 x 1280 to taller phones.
#include <gtest/gtest.h>

#include "ui_support.h"

using namespace engine;
using testing_support::ExpectRect;

namespace {

// One rect transform and where it must land. Anchors and pivot are fractions measured from the
// bottom-left, position and size are canvas units with y pointing up, and the two expected rects
// are pixels with y pointing down.
struct Placement {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    UiRect at720x1280, at1080x2340; // screen pixels, origin top-left
};
// Lets googletest print the case by its description instead of dumping its bytes.
void PrintTo(const Placement& c, std::ostream* os) { *os << c.what; }


// A 1080 x 2340 screen scales the canvas by 1.5 and makes it 720 x 1560 units.
const Placement kPlacements[] = {
    {"centred box",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {200, 100},
     {260, 590, 200, 100},
     {390, 1095, 300, 150}},
    {"top bar stretched across",
     {0, 1},
     {1, 1},
     {0.5f, 1},
     {0, -20},
     {0, 120},
     {0, 20, 720, 120},
     {0, 30, 1080, 180}},
    {"bottom-right corner",
     {1, 0},
     {1, 0},
     {1, 0},
     {-10, 10},
     {100, 50},
     {610, 1220, 100, 50},
     {915, 2250, 150, 75}},
    {"full stretch with margins",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-40, -40},
     {20, 20, 680, 1240},
     {30, 30, 1020, 2280}},
    {"pivot off centre",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 1},
     {0, 0},
     {100, 100},
     {360, 640, 100, 100},
     {540, 1170, 150, 150}},
};

// Needs no shared fixture: the screen size goes into the config, so the test builds an engine for
// each screen.
class RectPlacementTest : public ::testing::TestWithParam<Placement> {};

// The canvas scale is the smaller of the two ratios: 1080 / 720 = 1.5 against 2340 / 1280 = 1.83.
// The bottom-right box then ends 10 * 1.5 = 15 pixels from each edge, so its left is 1080 - 15 -
// 150 = 915 and its top is 2340 - 15 - 75 = 2250.
TEST_P(RectPlacementTest, LandsOnBothScreens) {
    const Placement& p = GetParam();
    for (int tall = 0; tall < 2; ++tall) {
        auto c = testing_support::QuietConfig();
        c.screenWidth = tall ? 1080 : 720;
        c.screenHeight = tall ? 2340 : 1280;
        Engine engine(c);
        SceneObject& canvas = engine.scenes().CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        SceneObject& o = engine.scenes().CreateObject("e", &canvas);
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchors(p.anchorMin, p.anchorMax);
        rt.SetPivot(p.pivot);
        rt.SetAnchoredPosition(p.position);
        rt.SetSizeDelta(p.size);
        const UiRect& want = tall ? p.at1080x2340 : p.at720x1280;
        // Both screens run in one test, so the trace says which of them failed.
        SCOPED_TRACE(std::string(p.what) + (tall ? " at 1080x2340" : " at 720x1280"));
        ExpectRect(rt.screenRect(), want.x, want.y, want.width, want.height);
    }
}

// The descriptions contain spaces and hyphens, which a test name may not, so the helper makes a
// valid name out of them.
INSTANTIATE_TEST_SUITE_P(Anchors, RectPlacementTest, ::testing::ValuesIn(kPlacements),
                         [](const auto& param) { return testing_support::CaseName(param.param.what); });

class RectTransformTest : public testing_support::UiFixture {};

TEST_F(RectTransformTest, NestedRectsFollowTheParentsRectAndTransform) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& panel = Box("Panel", canvas, {100, 0}, {400, 200});
    // Stretched over the panel's right half.
    SceneObject& half = Element("Half", panel, {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The panel is centred 100 right of the middle, so it spans x 260 to 660 and y 540 to 740; its
    // right half starts at 460.
    ExpectRect(ScreenRect(half), 460, 540, 200, 200);
    EXPECT_FLOAT_EQ(half.GetComponent<RectTransform>()->rect().width, 200);

    // The panel's transform scales and moves its subtree about its pivot (a pulse or slide tween).
    panel.transform().SetLocalScale({2, 2, 1});
    // Scaling by 2 about the pivot at (460, 640) keeps the left edge of this half in place, as it
    // lies on the pivot, while the right edge moves from 660 to 860 and the top from 540 to 440.
    ExpectRect(ScreenRect(half), 460, 440, 400, 400);
    // Local y points up, so -750 puts the pivot at 640 + 750 = 1390 on the screen, and the half,
    // 400 high after scaling, starts at 1190.
    panel.transform().SetLocalPosition({100, -750, 0});
    // Moving the transform must show in the anchored position too. The two agree here because the
    // panel is anchored at the canvas centre.
    EXPECT_FLOAT_EQ(panel.GetComponent<RectTransform>()->anchoredPosition().y, -750);
    ExpectRect(ScreenRect(half), 460, 1190, 400, 400);
}

TEST_F(RectTransformTest, OffsetsAndSizeWithAnchorsKeepTheOtherEdges) {
    SceneObject& canvas = MakeCanvas("Canvas");
    auto& region = *Element("Region", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                        .GetComponent<RectTransform>();
    // Lower the top edge by a notch of 25, keeping the bottom.
    region.SetOffsetMax({0, -25});
    ExpectRect(region.screenRect(), 0, 25, 720, 1255);
    // Moving one edge must leave the other offset at 0, although position and size delta both
    // change to make that happen.
    EXPECT_FLOAT_EQ(region.offsetMax().y, -25);
    EXPECT_FLOAT_EQ(region.offsetMin().y, 0);
    region.SetOffsetMin({10, 0});
    // The left edge moves in by 10 while the right stays at 720, so the width shrinks to 710. The
    // notch at the top is kept.
    ExpectRect(region.screenRect(), 10, 25, 710, 1255);

    // Stretched across the width with its pivot at the top left, so a change of width moves the
    // right edge alone.
    auto& bar =
        *Element("Bar", canvas, {0, 1}, {1, 1}, {0, 1}, {0, 0}, {0, 100}).GetComponent<RectTransform>();
    bar.SetSizeWithCurrentAnchors(RectTransform::Axis::HORIZONTAL, 600);
    // The size delta is the size beyond the span of the anchors: 600 - 720 = -120.
    EXPECT_FLOAT_EQ(bar.sizeDelta().x, -120);
    ExpectRect(bar.screenRect(), 0, 0, 600, 100);
}

TEST_F(RectTransformTest, OutsideACanvasThereIsNoScreenRect) {
    SceneObject& loose = engine.scenes().CreateObject("Loose");
    auto& rt = loose.AddComponent<RectTransform>();
    EXPECT_EQ(rt.rootCanvas(), nullptr);
    // Without a canvas there is no scale to reach pixels with, so the result is an empty rect, not
    // an error.
    ExpectRect(rt.screenRect(), 0, 0, 0, 0);
    // The local rect needs no canvas and still has its default width of 100.
    EXPECT_FLOAT_EQ(rt.rect().width, 100);
}

// Frames are kept between reads: every kind of change still shows in the next read. Two trees are built
// alike; the first is read (and so cached) before the change, the second only after it, so the second
// is worked out from scratch and both must agree to the bit.
struct LayoutChange {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture. Whatever they change
    // must come in through the arguments, which is what lets the same change run on both trees.
    void (*apply)(Engine& engine, SceneObject& canvas, SceneObject& panel, SceneObject& plain, SceneObject& leaf,
                  SceneObject& spare);
};
void PrintTo(const LayoutChange& c, std::ostream* os) { *os << c.name; }

class RectCacheTest : public testing_support::UiFixture, public ::testing::WithParamInterface<LayoutChange> {
protected:
    struct Tree {
        SceneObject *canvas, *panel, *plain, *leaf, *spare;
    };
    // Both trees live in one engine and differ just in the tag on their names, so the same change
    // must give both the same layout.
    Tree Build(const std::string& tag) {
        Tree t{};
        t.canvas = &MakeCanvas("Canvas" + tag);
        t.panel = &Element("Panel" + tag, *t.canvas, {0, 0}, {1, 0.5f}, {0.5f, 0}, {0, 40}, {-20, -10});
        // Puts a plain object between two rect transforms, so a change to the panel has to reach
        // the leaf's cached frame through an object that has no frame itself.
        t.plain = &engine.scenes().CreateObject("Plain" + tag, t.panel); // no rect transform of its own
        t.plain->transform().SetLocalPosition({15, -5, 0});
        // Anchors, pivot, position and size all differ from simple values, so a stale input is
        // likely to show in the numbers.
        t.leaf = &Element("Leaf" + tag, *t.plain, {0.2f, 0.1f}, {0.8f, 0.9f}, {0, 1}, {3, 4}, {10, 6});
        t.spare = &Box("Spare" + tag, *t.canvas, {-100, 200}, {80, 60});
        return t;
    }
    static void Change(Engine& engine, const Tree& t) {
        GetParam().apply(engine, *t.canvas, *t.panel, *t.plain, *t.leaf, *t.spare);
    }
};

TEST_P(RectCacheTest, ReadAfterAChangeMatchesAFreshLayout) {
    const Tree cached = Build("A");
    const Tree fresh = Build("B");
    // The reads that follow fill the cache and must come before the change. Without them both
    // trees would be worked out from scratch and the comparison would prove nothing.
    auto& leaf = *cached.leaf->GetComponent<RectTransform>();
    (void)leaf.rect(), (void)leaf.screenRect();
    (void)cached.panel->GetComponent<RectTransform>()->screenRect();

    Change(engine, cached);
    // Nothing has read this tree yet. For the screen resize, which acts on the shared engine, this
    // repeats the same size.
    Change(engine, fresh);

    const auto& other = *fresh.leaf->GetComponent<RectTransform>();
    // Exact comparison works because both trees go through the same arithmetic on the same inputs;
    // a difference in the last bit would mean that the cached path computes differently.
    EXPECT_EQ(leaf.rect(), other.rect());
    EXPECT_EQ(leaf.screenRect(), other.screenRect());
    // The trees have separate canvases, so the pointers cannot be equal; what must agree is
    // whether there is one at all.
    EXPECT_EQ(leaf.rootCanvas() != nullptr, other.rootCanvas() != nullptr);
}

using E = Engine;
using O = SceneObject;
// Between them the cases change the leaf itself, an ancestor's rect or transform, the set of
// components, the parent link, the canvas and the screen. A new kind of input to the layout needs
// a case here, or a stale cache would go unnoticed.
INSTANTIATE_TEST_SUITE_P(
    Changes, RectCacheTest,
    ::testing::Values(
        LayoutChange{"ParentSizeDelta",
                     [](E&, O&, O& panel, O&, O&, O&) {
                         panel.GetComponent<RectTransform>()->SetSizeDelta({60, 90});
                     }},
        LayoutChange{"ParentAnchorsAndPivot",
                     [](E&, O&, O& panel, O&, O&, O&) {
                         auto& rt = *panel.GetComponent<RectTransform>();
                         rt.SetAnchors({0.1f, 0.2f}, {0.6f, 0.9f});
                         rt.SetPivot({1, 1});
                     }},
        LayoutChange{"ParentOffsets",
                     [](E&, O&, O& panel, O&, O&, O&) {
                         auto& rt = *panel.GetComponent<RectTransform>();
                         rt.SetOffsetMin({7, 9});
                         rt.SetOffsetMax({-30, -2});
                     }},
        LayoutChange{"LeafSizedWithItsAnchors",
                     [](E&, O&, O&, O&, O& leaf, O&) {
                         // Changes the very rect that was read, where the cases above change its
                         // ancestor.
                         leaf.GetComponent<RectTransform>()->SetSizeWithCurrentAnchors(
                             RectTransform::Axis::VERTICAL, 33);
                     }},
        LayoutChange{"PlainObjectInBetweenScaled",
                     [](E&, O&, O&, O& plain, O&, O&) { plain.transform().SetLocalScale({2, 0.5f, 1}); }},
        LayoutChange{"PlainObjectGivenARectTransform",
                     [](E&, O&, O&, O& plain, O&, O&) {
                         // The leaf's anchors now refer to this new rect, though no value on the
                         // leaf or the panel has changed.
                         plain.AddComponent<RectTransform>().SetSizeDelta({300, 40});
                     }},
        LayoutChange{"ParentRectTransformDestroyed",
                     [](E& e, O&, O& panel, O&, O&, O&) {
                         // No sweep follows before the next read, so the destroy call itself has
                         // to make the cached frames stale.
                         e.scenes().Destroy(panel.GetComponent<RectTransform>());
                     }},
        LayoutChange{"LeafMovedUnderAnotherParent",
                     [](E&, O&, O&, O&, O& leaf, O& spare) { leaf.SetParent(&spare, false); }},
        LayoutChange{"CanvasReferenceAndMode",
                     [](E&, O& canvas, O&, O&, O&, O&) {
                         auto& c = *canvas.GetComponent<Canvas>();
                         c.SetReferenceResolution({1080, 1920});
                         c.SetScaleMode(CanvasScaleMode::SHRINK);
                     }},
        LayoutChange{"CanvasRemoved",
                     [](E& e, O& canvas, O&, O&, O&, O&) { e.scenes().Destroy(canvas.GetComponent<Canvas>()); }},
        LayoutChange{"ScreenResized", [](E& e, O&, O&, O&, O&, O&) { e.SetScreenSize(1080, 2340); }}),
    [](const ::testing::TestParamInfo<LayoutChange>& param) { return std::string(param.param.name); });

} // namespace
