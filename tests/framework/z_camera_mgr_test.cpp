// SPDX-License-Identifier: MIT
// The camera shake: eleven jittering frames, restored exactly in the twelfth.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "framework/z_camera_mgr.h"
#include "test_support.h"

namespace {

class CameraShakeTest : public ::testing::Test {
protected:
    CameraShakeTest() {
        cam.transform().SetPosition({5, 8, -36.83f});
        engine.Frame(1.0 / 60); // Start publishes the instance
    }
    engine::Engine engine{testing_support::QuietConfig()};
    engine::SceneObject& cam = engine.scenes().CreateObject("Camera");
    game::ZCameraMgr& shaker = cam.AddComponent<game::ZCameraMgr>();
};

TEST_F(CameraShakeTest, JittersElevenFramesThenRestores) {
    ASSERT_EQ(game::ZCameraMgr::instance, &shaker);
    const engine::Vec3 home = cam.transform().position();
    shaker.DoShake();
    int moved = 0;
    for (int f = 0; f < 11; ++f) {
        EXPECT_GT(shaker.ShakeIntensity, 0) << "frame " << f << " still jitters";
        engine.Frame(1.0 / 60);
        moved += !(cam.transform().position() == home);
        EXPECT_LE((cam.transform().position() - home).magnitude(), 0.1f + 1e-5f);
    }
    // Ten steps of 0.01 leave a float remainder, so an eleventh (invisibly small) jitter runs.
    EXPECT_GE(moved, 10);
    EXPECT_LE(shaker.ShakeIntensity, 0);
    EXPECT_TRUE(shaker.Shaking);
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(shaker.Shaking);
    EXPECT_EQ(cam.transform().position(), home);
    EXPECT_EQ(cam.transform().rotation(), engine::Quat());
}

TEST_F(CameraShakeTest, ARestartKeepsTheJitteredPoseAndAMovedCameraComesBack) {
    shaker.DoShake();
    engine.Frame(1.0 / 60);
    engine.Frame(1.0 / 60);
    const engine::Vec3 jittered = cam.transform().position();
    shaker.DoShake();
    cam.transform().SetPosition({100, 100, 0}); // moved by someone else meanwhile
    for (int f = 0; f < 12; ++f) engine.Frame(1.0 / 60);
    EXPECT_EQ(cam.transform().position(), jittered);
}

} // namespace
