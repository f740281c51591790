// SPDX-License-Identifier: MIT
// The width limiter: reference less margins, capped, with no lower bound.
#include "ui/ui_width_limiter.h"
#include "ui_support.h"

namespace {

// Checks the width a panel ends up with next to a reference box of a given width. Each case puts
// both under one canvas, points the limiter at them and runs a single frame, in which the limiter
// does its work. The panel's stretched anchors must come out unchanged.
struct Width {
    const char* name;
    float referenceWidth;
    float expected;
};
void PrintTo(const Width& c, std::ostream* os) { *os << c.name; }

class WidthLimiterTest : public testing_support::UiFixture, public ::testing::WithParamInterface<Width> {};

TEST_P(WidthLimiterTest, TakesTheMarginsOffAndCaps) {
    engine::SceneObject& canvas = MakeCanvas("canvas");
    engine::SceneObject& reference = Box("reference", canvas, {}, {GetParam().referenceWidth, 100}, false);
    // Stretched anchors: the width is set through the size delta, keeping them.
    engine::SceneObject& panel = Element("panel", canvas, {0.25f, 0}, {0.75f, 1}, {0.5f, 0.5f}, {}, {0, 0});
    auto& limiter = panel.AddComponent<game::UIWidthLimiter>();
    limiter.m_CanvasReference = reference.GetComponent<engine::RectTransform>();
    limiter.m_RectTransform = panel.GetComponent<engine::RectTransform>();
    limiter.m_widthLimit = 600;
    // The margin is a total, taken off once rather than per side: 500 - 40 = 460. For 700 the
    // remaining 660 is cut to the limit of 600, and for 30 the result is -10, as nothing holds it
    // at zero.
    limiter.m_Margins = 40;
    engine.Frame(1.0 / 60); // Start
    auto* rt = panel.GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(rt->rect().width, GetParam().expected);
    EXPECT_FLOAT_EQ(rt->anchorMin().x, 0.25f);
    EXPECT_FLOAT_EQ(rt->anchorMax().x, 0.75f);
}

INSTANTIATE_TEST_SUITE_P(Widths, WidthLimiterTest,
                         ::testing::Values(Width{"CappedAtTheLimit", 700, 600},
                                           Width{"ReferenceLessMargins", 500, 460},
                                           Width{"NarrowerThanTheMarginsGoesNegative", 30, -10}),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
