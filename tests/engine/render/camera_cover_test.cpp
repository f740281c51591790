// SPDX-License-Identifier: MIT
// A backdrop on the camera covers the view at any screen shape: its scale grows, never shrinks.
#include <gtest/gtest.h>


#include "e2e/e2e_support.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/camera_cover.h"
#include "engine/scene/scene_object.h"
#include "engine/video/png_file.h"
#include "test_support.h"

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

// The cover follows the camera of whatever holds it, as cameras come and go and it changes holder.
TEST(CameraCoverTest, FollowsTheCameraItHangsOnAsThatChanges) {
    engine::Engine engine{testing_support::QuietConfig()};
    engine.SetScreenSize(1000, 1000); // square: the width decides the factor
    auto& wide = engine.scenes().CreateObject("wide");
    wide.AddComponent<engine::Camera>().SetOrthographicSize(20);
    auto& holder = engine.scenes().CreateObject("holder");
    auto& sky = engine.scenes().CreateObject("sky", &holder);
    sky.AddComponent<CameraCover>().halfSize = {10, 10};
    auto scale = [&] {
        engine.Frame(1.0 / 60);
        return sky.transform().localScale().x;
    };
    // No camera on the holder: the main camera (the only one) decides.
    EXPECT_NEAR(scale(), 20 * 1.02f / 10, 1e-4f);
    auto& own = holder.AddComponent<engine::Camera>();
    own.SetOrthographicSize(15);
    EXPECT_NEAR(scale(), 15 * 1.02f / 10, 1e-4f);
    sky.SetParent(&wide, false);
    EXPECT_NEAR(scale(), 20 * 1.02f / 10, 1e-4f);
    sky.SetParent(&holder, false);
    EXPECT_NEAR(scale(), 15 * 1.02f / 10, 1e-4f);
    engine.scenes().Destroy(&own);
    engine.scenes().Destroy(wide.GetComponent<engine::Camera>());
    engine.Frame(1.0 / 60);
    // No camera left at all: it stays as it was.
    EXPECT_NEAR(scale(), 15 * 1.02f / 10, 1e-4f);
}

// The cover works its scale out again only when something it depends on changed: after each change of
// the table (and after none) its scale is the one a fresh computation gives.
TEST(CameraCoverTest, KeepsTheScaleAFreshComputationGivesAsItsInputsChange) {
    engine::Engine engine{testing_support::QuietConfig()};
    engine.SetScreenSize(1000, 700);
    auto& holder = engine.scenes().CreateObject("camera");
    auto& camera = holder.AddComponent<engine::Camera>();
    camera.SetOrthographicSize(10);
    auto& sky = engine.scenes().CreateObject("sky", &holder);
    sky.transform().SetLocalScale({2, 3, 4});
    auto& cover = sky.AddComponent<CameraCover>();
    cover.halfSize = {6, 8};
    testing_support::AfterEachChange(engine, {
        {"first frame", [] {}},
        {"nothing changed", [] {}},
        {"orthographic size", [&] { camera.SetOrthographicSize(14); }},
        {"screen size", [&] { engine.SetScreenSize(1600, 500); }},
        {"half-size", [&] { cover.halfSize = {3, 2}; }},
        {"scale written by someone else", [&] { sky.transform().SetLocalScale({9, 9, 9}); }},
        {"camera moved (no bearing on the scale)", [&] { holder.transform().SetLocalPosition({5, 1, 0}); }},
        {"screen back", [&] { engine.SetScreenSize(720, 1280); }},
    }, [&](const char* what) {
        const engine::Vec2 f = CameraCover::CoverFactor(cover.halfSize, camera.orthographicSize(),
                                                        engine.screenWidth(), engine.screenHeight());
        const engine::Vec3 got = sky.transform().localScale();
        EXPECT_EQ(got.x, 2 * f.x) << what;
        EXPECT_EQ(got.y, 3 * f.y) << what;
        EXPECT_EQ(got.z, 4.0f) << what;
    });
}

} // namespace
