// SPDX-License-Identifier: MIT
#include "tools/picture_scene.h"

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_raw_image.h"

namespace tools {

namespace {

// Draws flat pictures with the engine's own UI. The constructor sets up an engine of the picture's
// size with a camera and one canvas; Fill, Picture and Text then each hang a new object on that
// canvas, placed by Box in pixels from the top left corner.
engine::EngineConfig Config(int width, int height) {
    engine::EngineConfig c;
    c.logEcho = false;
    c.screenWidth = width;
    c.screenHeight = height;
    return c;
}

} // namespace

PictureScene::PictureScene(int width, int height) : engine_(Config(width, height)), renderer_(engine_) {
    engine_.SetRenderer(&renderer_);
    auto& camera = engine_.scenes().CreateObject("Camera").AddComponent<engine::Camera>();
    camera.SetBackgroundColor({12 / 255.0f, 20 / 255.0f, 40 / 255.0f, 1});
    camera.object().SetTag("MainCamera");
    canvas_ = &engine_.scenes().CreateObject("Canvas");
    auto& c = canvas_->AddComponent<engine::Canvas>();
    c.SetScaleMode(engine::CanvasScaleMode::CONSTANT_PIXEL_SIZE);
    // One canvas unit stays one pixel at any picture size, so callers' pixel sums hold.
    c.SetConstantScale(1);
}

engine::SceneObject& PictureScene::Box(int x, int y, int w, int h) {
    engine::SceneObject& o = engine_.scenes().CreateObject("box", canvas_);
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.SetAnchors({0, 1}, {0, 1});
    rt.SetPivot({0, 1});
    rt.SetSizeDelta({static_cast<float>(w), static_cast<float>(h)});
    // Anchor and pivot sit at the parent's top left and UI y points up, hence the minus: y = 96
    // becomes -96, 96 pixels below the top edge.
    rt.SetAnchoredPosition({static_cast<float>(x), static_cast<float>(-y)});
    return o;
}

void PictureScene::Fill(int x, int y, int w, int h, engine::Color colour) {
    Box(x, y, w, h).AddComponent<engine::UiImage>().SetColor(colour);
}

// The box takes the image's own size, so nothing is stretched; `image` must not be null.
void PictureScene::Picture(int x, int y, std::shared_ptr<const engine::Image> image) {
    Box(x, y, image->width(), image->height()).AddComponent<engine::UiRawImage>().SetImage(std::move(image));
}

void PictureScene::Text(int x, int y, int w, int h, const std::string& text, int size, engine::TextAlign align) {
    auto& t = Box(x, y, w, h).AddComponent<engine::UiText>();
    t.SetText(text);
    t.SetFontSize(size);
    t.SetAlignment(align);
    t.SetColor({0.92f, 0.94f, 1, 1});
}

// Returns the newest log entry's text, whatever its kind, or an empty string when nothing was
// logged.
std::string PictureScene::LastError() {
    std::string last;
    for (const auto& e : engine_.log().entries()) last = e.text;
    return last;
}

} // namespace tools
