// SPDX-License-Identifier: MIT
// The desktop window: a resizable, high-DPI portrait window with an SDL renderer, the event pump that
// feeds the engine's input, and the frame loop with its pacing.
#pragma once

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
};

/// Events become engine input: the left mouse button and the first finger are the pointer (positions in
/// drawable pixels), Space is Key::SPACE, Esc and the Android back key are Key::BACK, F11 toggles full
/// screen (and is reported as Key::FULLSCREEN); minimising or going to the background is APP_PAUSE and
/// coming back APP_RESUME; focus changes are FOCUS_LOST/FOCUS_GAINED; closing the window quits.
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
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
