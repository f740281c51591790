// SPDX-License-Identifier: MIT
// The small steps every scene builder takes: objects, sprites fitted to a box, colliders, UI nodes,
// labels and pictures, canvases. It also holds the content documents the builders share.
#pragma once

#include <string>

#include "content/content_doc.h"
#include "engine/core/math.h"
#include "engine/ui/ui_text.h"

namespace engine {
class AudioClip;
class BoxCollider2D;
class Camera;
class Scene;
class SceneObject;
class UiImage;
} // namespace engine

namespace content {

class SceneKit {
public:
    /// Reads the shared documents; throws ContentError when one is missing or malformed.
    explicit SceneKit(engine::Scene& scene);

    engine::Scene& scene;
    ContentDoc playfield, levels, modes, texts, settings, hud;
    /// The HUD's text colour, used by every label unless it names its own.
    engine::Color textColor{};

    engine::SceneObject& Make(const std::string& name, engine::SceneObject* parent = nullptr,
                              engine::Vec3 local = {});
    engine::SceneObject& Sprite(const std::string& name, engine::SceneObject* parent, engine::Vec3 local,
                                const std::string& sprite, int order);
    /// A sprite child of `parent` stretched over the local box [x0, x1] x [y0, y1], whatever the recipe's
    /// own size and pivot, so the art always matches the physics. Made in `parent`'s scene, so prefabs
    /// use it too.
    static engine::SceneObject& FitSprite(const std::string& name, engine::SceneObject& parent,
                                          const std::string& sprite, float x0, float y0, float x1, float y1,
                                          int order);
    /// FitSprite over a box of `size` centred on `parent`'s origin.
    static engine::SceneObject& FitCentred(const std::string& name, engine::SceneObject& parent,
                                           const std::string& sprite, engine::Vec2 size, int order);
    static engine::BoxCollider2D& Box(engine::SceneObject& o, engine::Vec2 size, engine::Vec2 offset = {},
                                      bool trigger = false);
    static const engine::AudioClip* Clip(const std::string& name);
    /// The draw order named in content/playfield.json 'orders'.
    int Order(const std::string& key) const;
    /// A hidden burst effect sized by `doc`'s 'particles.burstCount' and 'particles.lifetime'.
    engine::SceneObject& Particles(const std::string& name, const ContentDoc& doc);

    /// A node anchored at one point of `parent`, its `pivot` on `pos` from there.
    engine::SceneObject& UiNode(const std::string& name, engine::SceneObject& parent, engine::Vec2 anchor,
                                engine::Vec2 pos, engine::Vec2 size, engine::Vec2 pivot = {0.5f, 0.5f});
    static void Stretch(engine::SceneObject& o);
    static engine::UiText& Label(engine::SceneObject& o, const std::string& text, int font,
                                 engine::Color color, engine::TextAlign align = engine::TextAlign::CENTER);
    static engine::UiImage& Picture(engine::SceneObject& o, const std::string& sprite,
                                    engine::Color color = {1, 1, 1, 1});
    /// The scene's main camera at `position`, tagged "MainCamera", clearing to `background`, with the
    /// camera manager (the shake) beside it.
    engine::Camera& MainCamera(engine::Vec3 position, engine::Color background);
    /// A screen canvas at the HUD's reference resolution, drawn in the order content/hud.json gives it.
    engine::SceneObject& RootCanvas(const std::string& name);
};

} // namespace content
