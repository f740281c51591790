// SPDX-License-Identifier: MIT
// The panel's scrolling background: the texture offset after a while, and its wrap into [0, 1).
#include "engine/ui/ui_raw_image.h"
#include "promo/playnook_bg_animation.h"
#include "ui/animator_fixture.h"

namespace {

// Lets the background scroll for a set time and compares the image's texture offset with speed
// times seconds, reduced to its fraction. Fifteen seconds at 0.1 make 1.5, which wraps to 0.5; one
// second at -0.1 wraps up to 0.9.
struct Drift {
    const char* name;
    engine::Vec2 speed;
    double seconds;
    engine::Vec2 offset;
};
void PrintTo(const Drift& c, std::ostream* os) { *os << c.name; }

class BackgroundTest : public testing_support::AnimatorFixture, public ::testing::WithParamInterface<Drift> {};

TEST_P(BackgroundTest, OffsetWrapsIntoTheUnitSquare) {
    engine::SceneObject& o = Make();
    auto& image = o.AddComponent<engine::UiRawImage>();
    // The odd size of 3 by 5 shows that scrolling moves only the offset and leaves width and
    // height alone.
    image.SetUvRect({0, 0, 3, 5});
    auto& bg = o.AddComponent<game::PlaynookBGAnimation>();
    bg.m_ImageComponent = &image;
    bg.m_scrollingSpeed = GetParam().speed;
    Seconds(GetParam().seconds);
    const engine::UvRect r = image.uvRect();
    // The tolerance leaves room for rounding that adds up over many frames.
    EXPECT_NEAR(r.x, GetParam().offset.x, 1e-3f);
    EXPECT_NEAR(r.y, GetParam().offset.y, 1e-3f);
    EXPECT_FLOAT_EQ(r.width, 3);
    EXPECT_FLOAT_EQ(r.height, 5);
}

INSTANTIATE_TEST_SUITE_P(Drifts, BackgroundTest,
                         ::testing::Values(Drift{"FifteenSecondsAtATenth", {0.1f, 0}, 15, {0.5f, 0}},
                                           Drift{"BackwardsStaysNonNegative", {-0.1f, -0.3f}, 1, {0.9f, 0.7f}},
                                           Drift{"Still", {0, 0}, 2, {0, 0}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(BackgroundWrapTest, EveryValueLandsInHalfOpenUnitRange) {
    // The hard value is -1e-9f: adding 1 to it rounds to exactly 1.0f, which the range excludes.
    for (float v : {0.0f, 1.0f, -1.0f, 2.75f, -0.25f, -1e-9f, 1e9f})
        EXPECT_TRUE(game::PlaynookBGAnimation::Wrap01(v) >= 0 && game::PlaynookBGAnimation::Wrap01(v) < 1) << v;
    EXPECT_FLOAT_EQ(game::PlaynookBGAnimation::Wrap01(-0.25f), 0.75f);
}

} // namespace
