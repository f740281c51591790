// SPDX-License-Identifier: MIT
// Renders frames into an off-screen software surface the size of the engine's screen: screenshots and
// pictures without a display (works with SDL_VIDEODRIVER=dummy, or no video driver at all).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/image.h"
#include "engine/video/drawn_items.h"

namespace engine {

/// Attach with Engine::SetRenderer. By default it draws only in frames that have a capture pending, so a
/// long headless run pays nothing for pictures it never takes; SetRenderEveryFrame(true) draws always.
/// The surface follows the engine's screen size.
class OffscreenRenderer : public FrameRenderer {
public:
    explicit OffscreenRenderer(Engine& engine);
    ~OffscreenRenderer() override;
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    void Render() override;
    /// The PNG is written at the end of the next frame's render phase. False for an empty path;
    /// failures are logged and reported to the capture callback.
    bool CaptureScreenshot(const std::string& path) override;
    /// Called after each capture with its path and whether the file was written.
    void SetCaptureCallback(std::function<void(const std::string& path, bool ok)> callback);
    void SetRenderEveryFrame(bool on) { everyFrame_ = on; }
    /// See SdlRenderer::SetKeepMirroredCopies.
    void SetKeepMirroredCopies(bool on);

    /// Draws the current scenes now (outside the frame loop) and returns the picture; empty on failure.
    Image DrawNow();
    /// As DrawNow, leaving out the UI graphics `skip` picks (and the world's texts, when told): what
    /// lies behind them.
    Image DrawNowWithout(const UiSkip& skip, bool worldTexts = false);
    /// What the UI and the world would draw now, item by item in draw order (nothing is drawn); empty
    /// when no renderer can be made.
    std::vector<DrawnUiItem> DescribeUi();
    std::vector<DrawnWorldItem> DescribeWorld();
    /// Panels the last frame drew from a picture kept of them (see SdlRenderer::KeptPanelsDrawn).
    int KeptPanelsDrawn() const;
    /// Draws the current scenes now and writes them to `path`; false (logged, and why in `why` when
    /// given) on failure. Only a regular file or a new name is written: a device, a pipe or a folder at
    /// `path` is left alone and refused.
    bool WritePngNow(const std::string& path, std::string* why = nullptr);

private:
    struct Impl;
    bool Ensure();
    /// Writes the frame drawn last to `path`; false (logged) on failure.
    bool WriteFrame(const std::string& path, std::string* why = nullptr);

    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    std::function<void(const std::string&, bool)> onCapture_;
    std::vector<std::string> pending_;
    bool everyFrame_ = false;
    bool keepMirrored_ = true;
    bool failed_ = false; // logged once
};

} // namespace engine
