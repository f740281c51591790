// SPDX-License-Identifier: MIT
// The orthographic camera's mapping between the world and screen pixels, and the choice of main camera.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "test_support.h"

using namespace engine;

namespace {

// Checks an orthographic camera's mapping between world points and pixels in both directions, and
// which camera counts as the main one. A table row gives a camera set-up with a matching world
// point and pixel; the parameterised test builds a fresh engine from it and converts each into the
// other. The main-camera test instead changes one scene step by step, so its checks depend on
// their order.
struct Mapping {
    float size;
    Vec3 camera;
    float roll;
    Vec3 world;
    Vec2 screen; // on 1080 x 1920
};
void PrintTo(const Mapping& m, std::ostream* os) {
    *os << "size " << m.size << ", camera (" << m.camera.x << ", " << m.camera.y << "), roll " << m.roll << ", world ("
        << m.world.x << ", " << m.world.y << ")";
}


// Size 5 shows 10 units over 1920 pixels: 192 pixels per unit.
const Mapping kMappings[] = {
    {5, {2, 3, -10}, 0, {2, 3, 0}, {540, 960}},
    {5, {2, 3, -10}, 0, {3, 3, 0}, {732, 960}},
    {5, {2, 3, -10}, 0, {2, 4, 0}, {540, 768}},
    {10, {0, 0, 0}, 0, {-1, -2, 0}, {444, 1152}},
    // A camera rolled 90 degrees counter-clockwise sees the world turned clockwise: +x points down.
    {5, {0, 0, 0}, 90, {1, 0, 0}, {540, 1152}},
};

class CameraMappingTest : public ::testing::TestWithParam<Mapping> {};

TEST_P(CameraMappingTest, WorldToScreenAndBack) {
    const Mapping& m = GetParam();
    Engine engine(testing_support::QuietConfig());
    auto& cam = engine.scenes().CreateObject("Camera").AddComponent<Camera>();
    cam.SetOrthographicSize(m.size);
    cam.transform().SetLocalPosition(m.camera);
    cam.transform().SetLocalEulerZ(m.roll);
    // At size 10 there are 1920 / 20 = 96 pixels per unit, so world (-1, -2) lands at 540 - 96 =
    // 444 and 960 + 192 = 1152: pixel y grows downwards, world y upwards.
    const Vec2 s = cam.WorldToScreenPoint(m.world);
    EXPECT_NEAR(s.x, m.screen.x, 1e-3f);
    EXPECT_NEAR(s.y, m.screen.y, 1e-3f);
    // Starts from the table's pixel, not from s, so an error in the first conversion cannot cancel
    // out here.
    const Vec3 w = cam.ScreenToWorldPoint(m.screen);
    EXPECT_NEAR(w.x, m.world.x, 1e-4f);
    EXPECT_NEAR(w.y, m.world.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraMappingTest, ::testing::ValuesIn(kMappings), [](const auto& param) {
    const Mapping& m = param.param;
    return testing_support::CaseName("size " + std::to_string(int(m.size)) + " roll " + std::to_string(int(m.roll)) +
                                     " world " + std::to_string(int(m.world.x)) + " " + std::to_string(int(m.world.y)) +
                                     " n" + std::to_string(param.index));
});

TEST(CameraTest, MainCameraPrefersTheTaggedActiveOne) {
    Engine engine(testing_support::QuietConfig());
    EXPECT_EQ(Camera::main(), nullptr);
    auto& first = engine.scenes().CreateObject("A").AddComponent<Camera>();
    auto& tagged = engine.scenes().CreateObject("B").AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &first);
    tagged.object().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), &tagged);
    // The tag stays on, yet an inactive camera is passed over.
    tagged.object().SetActive(false);
    EXPECT_EQ(Camera::main(), &first);
}

} // namespace
