// SPDX-License-Identifier: MIT
// Small pieces the UI builders share: nodes placed by anchor, stretched nodes, labels and pictures.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/ui/ui_text.h"

namespace engine {
class Scene;
class SceneObject;
class UiImage;
} // namespace engine

namespace content {
class ContentDoc;
}

namespace content::ui {

/// A node anchored at one point of its parent, its `pivot` (the centre unless told) on `pos` from there.
engine::SceneObject& Node(engine::Scene& scene, const std::string& name, engine::SceneObject& parent,
                          engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size,
                          engine::Vec2 pivot = {0.5f, 0.5f});
/// A node filling its parent, inset by `left`, `bottom`, `right`, `top` canvas units.
engine::SceneObject& Fill(engine::Scene& scene, const std::string& name, engine::SceneObject& parent,
                          float left = 0, float bottom = 0, float right = 0, float top = 0);
/// A text that never takes the pointer.
engine::UiText& Label(engine::SceneObject& o, const std::string& text, int font, engine::Color color,
                      engine::TextAlign align = engine::TextAlign::CENTER);
/// Gives `text` the halo `doc` describes at `at` ({"color", "width"}), or the one at `fallback` when `at`
/// is empty or has none; no halo when neither is there.
void Halo(engine::UiText& text, const ContentDoc& doc, const std::string& at, const std::string& fallback = "");
/// An image that never takes the pointer (`sprite` empty: a plain rectangle of the colour).
engine::UiImage& Picture(engine::SceneObject& o, const std::string& sprite,
                         engine::Color color = {1, 1, 1, 1});

} // namespace content::ui
