// SPDX-License-Identifier: MIT
#include "content/splash_scene_builder.h"

#include "content/content_doc.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "framework/z_splash.h"

namespace content {

// Fills an empty scene with the splash screen: a camera that paints the background, a canvas with
// a picture and two lines of text, and an object carrying ZSplash. Positions, texts and colours
// come from the splash document, while the canvas resolution and the text box sizes are fixed
// here. The local `place` makes the boxes, and each caller adds the image or text to the box it
// gets back.
void BuildSplashScene(engine::Scene& scene) {
    const ContentDoc splash = ContentDoc::Load("splash");
    engine::SceneObject& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<engine::Camera>().SetBackgroundColor(splash.Color("background"));

    engine::SceneObject& root = scene.CreateObject("SplashCanvas");
    root.AddComponent<engine::Canvas>().SetReferenceResolution({720, 1280});
    auto place = [&](const std::string& name, engine::Vec2 pos, engine::Vec2 size) -> engine::SceneObject& {
        engine::SceneObject& o = scene.CreateObject(name, &root);
        auto& rt = o.AddComponent<engine::RectTransform>();
        // Both anchors sit at the canvas centre, so positions in the document are offsets from the
        // middle and {0, 0} is the exact centre.
        rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(pos);
        return o;
    };
    auto& can = place("can", splash.Vec2("can.pos"), splash.Vec2("can.size")).AddComponent<engine::UiImage>();
    can.SetSprite(splash.String("can.sprite"));
    can.SetPreserveAspect(true);
    // The 700-wide box leaves 10 units on each side of the 720-wide canvas when it is centred.
    auto& title = place("title", splash.Vec2("title.pos"), {700, 160}).AddComponent<engine::UiText>();
    title.SetText(splash.String("title.text"));
    title.SetFontSize(splash.Int("title.font"));
    title.SetColor(splash.Color("title.color"));
    auto& hint = place("hint", splash.Vec2("hint.pos"), {700, 60}).AddComponent<engine::UiText>();
    hint.SetText(splash.String("hint.text"));
    hint.SetFontSize(splash.Int("hint.font"));
    // The hint shares the title's colour key, so changing that key recolours both.
    hint.SetColor(splash.Color("title.color"));

    scene.CreateObject("Splash").AddComponent<game::ZSplash>();
}

} // namespace content
