// SPDX-License-Identifier: MIT
// A picture for the tools (the solvers' heat maps) built as a little UI scene of boxes, pictures and texts
// at pixel positions, drawn by the engine's off-screen renderer.
#pragma once

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/image.h"
#include "engine/ui/ui_text.h"
#include "engine/video/offscreen_renderer.h"

namespace engine {
class SceneObject;
}

namespace tools {

class PictureScene {
public:
    PictureScene(int width, int height);
    /// A box with its top-left corner x pixels from the left and y pixels from the top.
    engine::SceneObject& Box(int x, int y, int w, int h);
    void Fill(int x, int y, int w, int h, engine::Color colour);
    void Picture(int x, int y, std::shared_ptr<const engine::Image> image);
    void Text(int x, int y, int w, int h, const std::string& text, int size, engine::TextAlign align);
    bool Write(const std::string& path) { return renderer_.WritePngNow(path); }
    /// The last line the engine logged (why a picture could not be written).
    std::string LastError();

private:
    engine::Engine engine_;
    engine::OffscreenRenderer renderer_;
    engine::SceneObject* canvas_ = nullptr;
};

} // namespace tools
