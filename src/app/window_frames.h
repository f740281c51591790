// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/ui_system.h"
#include "engine/video/offscreen_renderer.h"

namespace app {

/// The window lays the UI out in every frame as it draws; a replay (or a test standing in for the window)
/// does the same, and draws only for a picture.
class WindowFrames final : public engine::FrameRenderer {
public:
    WindowFrames(engine::Engine& engine, engine::OffscreenRenderer& pictures) : engine_(engine), pictures_(pictures) {}
    void Render() override {
        engine_.ui().UpdateLayout();
        pictures_.Render();
    }
    bool CaptureScreenshot(const std::string& path) override { return pictures_.CaptureScreenshot(path); }

private:
    engine::Engine& engine_;
    engine::OffscreenRenderer& pictures_;
};

} // namespace app
