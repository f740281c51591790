// SPDX-License-Identifier: MIT
// A backdrop on the camera covers the view at any screen shape: its scale grows, never shrinks.
#include <gtest/gtest.h>

#include "e2e/e2e_support.h"
#include "engine/render/camera_cover.h"
#include "engine/video/png_file.h"

namespace {

using engine::CameraCover;

TEST(CameraCoverTest, GrowsOnlyWhereTheViewIsLarger) {
    struct Case {
        const char* what;
        float ortho;
        int w, h;
        float fx, fy;
    } cases[] = {
        {"portrait phone: already covered", 12.45f, 1080, 1920, 1, 1},
        {"landscape window: wider", 10.95f, 1000, 700, 10.95f * 1000 / 700 * 1.02f / 13, 1},
        {"very tall window: taller", 21.8f, 500, 4000, 1, 21.8f * 1.02f / 19},
        {"no screen yet: unchanged", 10, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        const engine::Vec2 f = CameraCover::CoverFactor({13, 19}, c.ortho, c.w, c.h);
        EXPECT_NEAR(f.x, c.fx, 1e-4f) << c.what;
        EXPECT_NEAR(f.y, c.fy, 1e-4f) << c.what;
    }
}

// In a landscape view the sky reaches both sides: no band of the plain background colour at the edges.
TEST(CameraCoverTest, TheSkyFillsALandscapeScreenToItsEdges) {
    e2e::DataDir dir;
    const std::string shot = dir.path() + "/wide.png";
    app::HeadlessOptions options;
    options.screenWidth = 1000;
    options.screenHeight = 700;
    const e2e::ScriptRun r = e2e::RunText("frames 2\nscreenshot " + shot + "\n", options);
    ASSERT_EQ(r.exit, 0) << r.err;
    const engine::Image image = engine::PngFile::Read(shot);
    ASSERT_EQ(image.width(), 1000);
    const engine::Rgba8 background{0x8f, 0xd3, 0xf4, 255};
    for (int y : {60, 200, 340})
        for (int x : {1, 998}) EXPECT_NE(image.At(x, y), background) << x << "," << y;
}

} // namespace
