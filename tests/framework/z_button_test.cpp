// SPDX-License-Identifier: MIT
// Buttons forward to the overlay scene at the root of their hierarchy, through the UI's pointer events.
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "framework/z_button.h"
#include "framework/z_game_scene.h"
#include "test_support.h"

namespace {

// Checks how a button passes presses and clicks to the scene component on the root of its
// hierarchy. MakeButton puts a canvas on the given root and hangs one full-screen button under it;
// a first frame then lets the button look up its scene. Pointer queues an event and runs a frame,
// and the results are read from the recorded scene calls, the audio plays and the log.
class RecordingScene : public game::ZGameScene {
public:
    std::vector<std::string> calls;
    void OnButtonUp(game::ZButton& b) override { calls.push_back("up:" + b.object().name()); }
    void OnButtonDown(game::ZButton& b) override { calls.push_back("down:" + b.object().name()); }
};

class ZButtonTest : public ::testing::Test {
protected:
    // Recording has to be on before the first press, because the tests count sounds through
    // plays().
    ZButtonTest() { engine.audio().SetRecording(true); }

    /// A canvas root (optionally an overlay scene) holding one full-screen button.
    game::ZButton& MakeButton(engine::SceneObject& root, const std::string& name) {
        engine::SceneManager::ConstructionScope scope(engine.scenes());
        root.AddComponent<engine::Canvas>();
        engine::SceneObject& b = engine.scenes().CreateObject(name, &root);
        auto& rt = b.AddComponent<engine::RectTransform>();
        // Anchors at opposite corners with a size delta of zero make the button exactly as large
        // as its parent, so the point used by the tests falls on it.
        rt.SetAnchors({0, 0}, {1, 1});
        rt.SetSizeDelta({0, 0});
        b.AddComponent<engine::UiImage>();
        b.AddComponent<engine::UiButton>();
        auto& z = b.AddComponent<game::ZButton>();
        // The button gets only the address; the clip belongs to the fixture and stays alive
        // through the test body.
        z.m_audioSFX = &clip;
        return z;
    }
    void Pointer(engine::InputEvent::Type type) {
        engine.input().Push({type, {540, 960}});
        // One frame per event keeps press and release in separate frames, so each can be checked
        // by itself.
        engine.Frame(1.0 / 60);
    }
    engine::Engine engine{testing_support::QuietConfig()};
    engine::AudioClip clip{"click", 1000, std::vector<int16_t>(10)};
};

TEST_F(ZButtonTest, PressForwardsDownAndSoundsThenTheReleaseClicks) {
    engine::SceneObject& root = engine.scenes().CreateObject("HomeScene");
    // The scene component goes on the root itself, which is where the button looks for it.
    auto& scene = root.AddComponent<RecordingScene>();
    game::ZButton& button = MakeButton(root, "btn_shop");
    engine.Frame(1.0 / 60); // Start finds the root scene and binds the click
    EXPECT_EQ(button.m_buttonRootScene, &scene);
    Pointer(engine::InputEvent::Type::POINTER_DOWN);
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"down:btn_shop"}));
    EXPECT_EQ(engine.audio().plays().size(), 1u) << "the sound plays on pointer down";
    Pointer(engine::InputEvent::Type::POINTER_UP);
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"down:btn_shop", "up:btn_shop"}));
    EXPECT_EQ(engine.audio().plays().size(), 1u) << "the click has no sound of its own";
}

TEST_F(ZButtonTest, WithoutAnOverlaySceneAtTheRootThePressIsDroppedAndLogged) {
    engine::SceneObject& root = engine.scenes().CreateObject("Loose");
    // This root gets a canvas but no scene component, so the lookup finds nothing to forward to.
    MakeButton(root, "btn_play");
    engine.Frame(1.0 / 60);
    Pointer(engine::InputEvent::Type::POINTER_DOWN);
    Pointer(engine::InputEvent::Type::POINTER_UP);
    EXPECT_TRUE(engine.audio().plays().empty()) << "neither forwarded nor sounded";
    int errors = 0;
    // An entry adds 1 only when both its level and its whole text match, so other log entries do
    // not disturb the count.
    for (const auto& e : engine.log().entries())
        errors += e.level == engine::LogLevel::ERROR &&
                  e.text == "ZButton 'btn_play' has no overlay scene at the root of its hierarchy";
    EXPECT_EQ(errors, 2) << "the press and the click each report it";
}

TEST_F(ZButtonTest, TheRaycastFindsTheButtonUnderThePoint) {
    engine::SceneObject& root = engine.scenes().CreateObject("HomeScene");
    root.AddComponent<RecordingScene>();
    MakeButton(root, "btn_play");
    engine.Frame(1.0 / 60);
    auto hits = engine::Ui::RaycastAll({540, 960});
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().object->name(), "btn_play");
    root.SetActive(false);
    // No frame runs after the root is switched off, so the raycast must leave out inactive objects
    // at once.
    EXPECT_TRUE(engine::Ui::RaycastAll({540, 960}).empty());
}

} // namespace
