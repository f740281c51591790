// SPDX-License-Identifier: MIT
// The desktop window under SDL's dummy video driver: opening, the screen size, and SDL events turned into
// engine input and app events.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/render/camera.h"
#include "engine/video/png_file.h"
#include "engine/scene/scene_object.h"
#include "engine/video/sdl_window.h"
#include "engine/render/sprite_renderer.h"
#include "test_support.h"

using namespace engine;

namespace {

// Feeds SDL events to the desktop window and checks what the engine makes of them. The helpers
// only put events in SDL's queue; the next window.Step() takes them in and runs a frame, after
// which input state and callbacks can be read. Recorder turns pause and focus callbacks into words
// in the fixture's list, so their order can be compared. The last test draws a sprite and checks
// pixels of a captured frame.
class Recorder : public Behaviour {
public:
    // Not owned, and must be set before the first callback; the fixture points it at its own list
    // as soon as the component is added.
    std::vector<std::string>* out = nullptr;
    void OnApplicationPause(bool p) override { out->push_back(p ? "pause" : "resume"); }
    void OnApplicationFocus(bool f) override { out->push_back(f ? "focus" : "blur"); }
};

class SdlWindowTest : public ::testing::Test {
protected:
    SdlWindowTest() {
        // Must be set before Open starts SDL's video. The final 0 keeps a driver already chosen in
        // the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        engine.scenes().CreateObject("Recorder").AddComponent<Recorder>().out = &events;
    }
    // SDL_PushEvent returns 0 when a filter drops the event and a negative number on an error, so
    // only 1 means it was queued.
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    void KeyEvent(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        Push(e);
    }
    void App(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        Push(e);
    }
    void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        Push(e);
    }

    // Declared before the window, which is built on a reference to it; members are destroyed in
    // reverse order, so the window goes first.
    Engine engine{testing_support::QuietConfig()};
    SdlWindow window{engine};
    std::vector<std::string> events;
};

TEST_F(SdlWindowTest, OpensAtThePortraitSizeAndDrivesFrames) {
    ASSERT_TRUE(window.Open());
    EXPECT_EQ(engine.screenWidth(), 540);
    EXPECT_EQ(engine.screenHeight(), 960);
    EXPECT_NE(engine.renderer(), nullptr);
    const uint64_t before = engine.time().frameCount();
    EXPECT_TRUE(window.Step());
    EXPECT_EQ(engine.time().frameCount(), before + 1);
    engine.Quit();
    // A quit asked of the engine directly, with no SDL event, also makes Step return false.
    EXPECT_FALSE(window.Step());
}

TEST_F(SdlWindowTest, TheClickThatFocusesTheWindowIsKept) {
    // SDL's own default drops it; X delivers it just after the focus, and the dummy driver never shows
    // that, so the switch itself is what can be checked.
    unsetenv("SDL_MOUSE_FOCUS_CLICKTHROUGH");
    // Resetting a hint falls back to its environment variable, so the variable has to be removed
    // first.
    SDL_ResetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH);
    // Proves the switch is off beforehand, so finding it on later must be the work of Open.
    ASSERT_FALSE(SDL_GetHintBoolean(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, SDL_FALSE));
    ASSERT_TRUE(window.Open());
    EXPECT_TRUE(SDL_GetHintBoolean(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, SDL_FALSE));
}

TEST_F(SdlWindowTest, TranslatesPointerKeysAndAppEvents) {
    ASSERT_TRUE(window.Open());
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE);
    KeyEvent(SDL_KEYDOWN, SDLK_SPACE);
    window.Step();
    EXPECT_TRUE(engine.input().pointerHeld());
    // The window and the screen are both 540 by 960 here, so the position comes through neither
    // scaled nor flipped.
    EXPECT_EQ(engine.input().pointerPosition(), (Vec2{100, 200}));
    EXPECT_TRUE(engine.input().GetKeyDown(Key::BACK));
    EXPECT_TRUE(engine.input().GetKeyDown(Key::SPACE));

    Mouse(SDL_MOUSEBUTTONUP, 110, 210);
    // Minimised and sent to the background is one pause; restored and back in front is one resume.
    Window(SDL_WINDOWEVENT_MINIMIZED);
    App(SDL_APP_WILLENTERBACKGROUND);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    window.Step();
    EXPECT_FALSE(engine.input().pointerHeld());
    Window(SDL_WINDOWEVENT_RESTORED);
    App(SDL_APP_DIDENTERFOREGROUND);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    window.Step();
    // The whole list is compared, so a surplus callback fails too, even one from opening the
    // window or from the first Step.
    EXPECT_EQ(events, (std::vector<std::string>{"pause", "blur", "resume", "focus"}));

    App(SDL_QUIT);
    EXPECT_FALSE(window.Step());
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(SdlWindowTest, CapturesTheWindowAfterItsTexturesWereLost) {
    // 100 pixels at 100 pixels per unit make a red square one unit wide, small enough to leave the
    // corners of the screen to the blue background.
    engine.resources().RegisterText("art/block", R"({"size": [100, 100], "pixelsPerUnit": 100,
        "shapes": [{"type": "rect", "x": 0, "y": 0, "w": 100, "h": 100, "fill": "#ff0000"}]})");
    auto& cam = engine.scenes().CreateObject("Camera").AddComponent<Camera>();
    cam.SetBackgroundColor({0, 0, 1, 1});
    engine.scenes().CreateObject("Block").AddComponent<SpriteRenderer>().SetSprite("block");
    ASSERT_TRUE(window.Open());
    window.Step();
    // Queued after a frame has already drawn the sprite, so the next Step meets the loss with
    // textures in use.
    App(SDL_RENDER_TARGETS_RESET);
    const std::string path =
        (std::filesystem::temp_directory_path() / ("tb_window_" + std::to_string(getpid()) + ".png"))
            .string();
    ASSERT_TRUE(window.CaptureScreenshot(path));
    // The file is read only after this further Step, which also takes in the queued reset.
    window.Step();
    const Image shot = PngFile::Read(path);
    // Removed before the assertions, since a failed one leaves the test at once and would leave
    // the file behind.
    std::filesystem::remove(path);
    ASSERT_EQ(shot.width(), 540);
    ASSERT_EQ(shot.height(), 960);
    // (270, 480) is the middle of the screen, where the block is drawn; (10, 10) lies well outside
    // it.
    EXPECT_EQ(shot.At(270, 480), (Rgba8{255, 0, 0, 255})) << "the sprite, drawn from a rebuilt texture";
    EXPECT_EQ(shot.At(10, 10), (Rgba8{0, 0, 255, 255}));
}

} // namespace
