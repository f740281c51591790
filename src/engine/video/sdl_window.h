// SPDX-License-Identifier: MIT
// The desktop window: a resizable, high-DPI portrait window with an SDL renderer, the event pump that
// feeds the engine's input, and the frame loop with its pacing.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.h"

namespace engine {

struct WindowConfig {
    std::string title = "Tinbounce";
    /// Size in window points; the engine's screen is the drawable size in pixels (larger on high DPI).
    int width = 540, height = 960;
    bool fullscreen = false;
    /// Synchronise presenting with the display when the driver can.
    bool vsync = true;
    /// Each frame tells the engine this much time passed (the headless driver's 1/60 s), whatever the
    /// clock says, so the same input gives the same game; 0 hands over the measured time instead.
    double fixedFrameSeconds = 0;
};

/// What the window tells its owner beyond the engine's input (a session recorder listens here).
struct WindowHooks {
    /// After the events are in and before the engine's frame.
    std::function<void()> beforeFrame;
    /// Right after the engine's frame, before pacing.
    std::function<void()> afterFrame;
    /// F9 went down (it is not handed to the game).
    std::function<void()> recordKey;
};

/// Events become engine input: the left mouse button and the first finger are the pointer (positions in
/// drawable pixels), Space is Key::SPACE, Esc and the Android back key are Key::BACK, F11 toggles full
/// screen (and is reported as Key::FULLSCREEN); minimising or going to the background is APP_PAUSE and
/// coming back APP_RESUME; focus changes are FOCUS_LOST/FOCUS_GAINED; closing the window quits; F9 goes to
/// the owner's record hook, never to the game.
class SdlWindow {
public:
    explicit SdlWindow(Engine& engine, WindowConfig config = {});
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Opens the window and its renderer and attaches the renderer to the engine. False (logged at error
    /// level) when there is no display or no renderer.
    bool Open();
    bool isOpen() const;

    /// Runs frames until the engine is asked to quit, then shuts the engine down. Returns the exit status.
    int Run();
    /// One pass of the loop: events, a frame of the engine, pacing. False once the engine should quit.
    bool Step();

    /// A PNG of the next drawn frame (see SdlRenderer::CaptureScreenshot).
    bool CaptureScreenshot(const std::string& path);
    void ToggleFullscreen();
    void SetHooks(WindowHooks hooks) { hooks_ = std::move(hooks); }
    void SetTitle(const std::string& title);

private:
    struct Impl;
    void PumpEvents();
    void UpdateScreenSize();
    /// Leaves a full screen that the display never gave the window, so the game lays out for the size
    /// the window really has.
    void CheckFullscreen();
    void Pause(bool paused);
    void Pace();

    Engine& engine_;
    WindowConfig config_;
    WindowHooks hooks_;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
