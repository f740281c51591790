// SPDX-License-Identifier: MIT
// The small steps every scene builder takes: objects, sprites fitted to a box or to a content entry's
// rectangle, colliders, world labels, sounds, UI nodes, labels and pictures, the camera with its sky,
// canvases. It also holds the content documents the builders share.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/content_doc.h"
#include "engine/core/math.h"
#include "engine/ui/ui_text.h"

namespace engine {
struct AudioClip;
class BoxCollider2D;
class Camera;
class Scene;
class SceneObject;
class SpriteRenderer;
class UiImage;
class WorldText;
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
    /// A child of `parent` at `local`, made in `parent`'s scene, so prefabs use it too.
    static engine::SceneObject& Child(const std::string& name, engine::SceneObject& parent,
                                      engine::Vec3 local = {});
    engine::SceneObject& Sprite(const std::string& name, engine::SceneObject* parent, engine::Vec3 local,
                                const std::string& sprite, int order);
    /// Draws `sprite` on `o` at the draw order `order`.
    static engine::SpriteRenderer& AddSprite(engine::SceneObject& o, const std::string& sprite, int order);
    /// A sprite child of `parent` stretched over the local box [x0, x1] x [y0, y1], whatever the recipe's
    /// own size and pivot, so the art always matches the physics. Made in `parent`'s scene, so prefabs
    /// use it too.
    static engine::SceneObject& FitSprite(const std::string& name, engine::SceneObject& parent,
                                          const std::string& sprite, float x0, float y0, float x1, float y1,
                                          int order);
    /// FitSprite over a box of `size` centred on `parent`'s origin.
    static engine::SceneObject& FitCentred(const std::string& name, engine::SceneObject& parent,
                                           const std::string& sprite, engine::Vec2 size, int order);
    /// FitSprite over a content entry's 'rect' [x0, y0, x1, y1] with its 'sprite' and 'order' (`order`
    /// when it names none); `where` is the entry's path in `doc`, for the error when the rect is malformed.
    static engine::SceneObject& FitRect(const std::string& name, engine::SceneObject& parent,
                                        const ContentDoc& doc, const nlohmann::json& entry,
                                        const std::string& where, int order = 0);
    static engine::BoxCollider2D& Box(engine::SceneObject& o, engine::Vec2 size, engine::Vec2 offset = {},
                                      bool trigger = false);
    /// A text drawn with the world on `o`, `size` world units high, at the draw order `order`.
    static engine::WorldText& WorldLabel(engine::SceneObject& o, float size, engine::Color color, int order);
    static const engine::AudioClip* Clip(const std::string& name);
    /// The clips `doc` lists at `path`, leaving out those that do not load.
    static std::vector<const engine::AudioClip*> Clips(const ContentDoc& doc, const std::string& path);
    /// The draw order named in content/playfield.json 'orders'.
    int Order(const std::string& key) const;
    /// A hidden burst effect sized by `doc`'s 'particles.burstCount' and 'particles.lifetime', drawn at
    /// `order` when given.
    engine::SceneObject& Particles(const std::string& name, const ContentDoc& doc,
                                   std::optional<int> order = std::nullopt);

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
    /// The sky hung on `camera`, a box of twice `halfSize` centred on it, so it fills every view it takes.
    static engine::SceneObject& Sky(engine::Camera& camera, const std::string& sprite, engine::Vec2 halfSize,
                                    int order);
    /// A screen canvas at the HUD's reference resolution, drawn in the order content/hud.json gives it.
    engine::SceneObject& RootCanvas(const std::string& name);
};

} // namespace content
