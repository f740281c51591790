// SPDX-License-Identifier: MIT
#include "content/ui_parts.h"

#include "content/content_doc.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"

namespace content::ui {

// Supplies the building blocks of the UI builders. Node and Fill create a child object with its
// RectTransform, Label and Picture add a visible component to an object that exists already, and
// Halo outlines a finished label, so calls nest from the inside out. Label and Picture switch the
// raycast target off; a caller that wants presses on the result must turn it on again.
engine::SceneObject& Node(engine::Scene& scene, const std::string& name, engine::SceneObject& parent,
                          engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size, engine::Vec2 pivot) {
    engine::SceneObject& o = scene.CreateObject(name, &parent);
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot(pivot);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    return o;
}

engine::SceneObject& Fill(engine::Scene& scene, const std::string& name, engine::SceneObject& parent,
                          float left, float bottom, float right, float top) {
    engine::SceneObject& o = scene.CreateObject(name, &parent);
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetPivot({0.5f, 0.5f});
    rt.SetOffsetMin({left, bottom});
    // The upper offsets are measured from the parent's top right corner, so insets are negated: a
    // right inset of 20 becomes -20, which lies inside.
    rt.SetOffsetMax({-right, -top});
    return o;
}

engine::UiText& Label(engine::SceneObject& o, const std::string& text, int font, engine::Color color,
                      engine::TextAlign align) {
    auto& t = o.AddComponent<engine::UiText>();
    t.SetText(text);
    t.SetFontSize(font);
    t.SetColor(color);
    t.SetAlignment(align);
    t.SetRaycastTarget(false);
    return t;
}

void Halo(engine::UiText& text, const ContentDoc& doc, const std::string& at, const std::string& fallback) {
    // The colour key alone decides whether a halo is described; where it exists, the width is read
    // from the same place.
    const std::string& from = !at.empty() && doc.Has(at + ".color") ? at : fallback;
    if (from.empty() || !doc.Has(from + ".color"))
        return;
    text.SetOutline(doc.Color(from + ".color"), doc.Float(from + ".width"));
}

engine::UiImage& Picture(engine::SceneObject& o, const std::string& sprite, engine::Color color) {
    auto& img = o.AddComponent<engine::UiImage>();
    img.SetSprite(sprite);
    img.SetColor(color);
    img.SetRaycastTarget(false);
    return img;
}

} // namespace content::ui
