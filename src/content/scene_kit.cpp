// SPDX-License-Identifier: MIT
#include "content/scene_kit.h"

#include <map>
#include <utility>

#include "content/ui_parts.h"
#include "engine/core/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_recipe.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "framework/z_camera_mgr.h"

namespace content {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

// Supplies the pieces scene builders put together: placed objects, fitted sprites, colliders,
// labels, sounds, effects, cameras and canvases. The constructor loads the shared documents once,
// and the methods read orders and resolutions from them. Fitted pictures take one path: FitRect
// and FitCentred both reduce to FitSprite, which asks RecipeFrame for the sprite's size and pivot.
// textColor is read from `hud`, so the class must declare `hud` before it, since members are
// initialized in order of declaration.
SceneKit::SceneKit(engine::Scene& s)
    : scene(s), playfield(ContentDoc::Load("playfield")), levels(ContentDoc::Load("levels")),
      modes(ContentDoc::Load("modes")), texts(ContentDoc::Load("texts")),
      settings(ContentDoc::Load("settings")), hud(ContentDoc::Load("hud")),
      textColor(hud.Color("textColor")) {}

// Without a parent the object stands at the scene's root, and the local position is its world
// position.
SceneObject& SceneKit::Make(const std::string& name, SceneObject* parent, Vec3 local) {
    SceneObject& o = scene.CreateObject(name, parent);
    o.transform().SetLocalPosition(local);
    return o;
}

// Takes the scene from the parent and not from the kit, so the fitting helpers built on it can be
// called without a SceneKit at hand.
SceneObject& SceneKit::Child(const std::string& name, SceneObject& parent, Vec3 local) {
    SceneObject& o = parent.scene().CreateObject(name, &parent);
    o.transform().SetLocalPosition(local);
    return o;
}

SceneObject& SceneKit::Sprite(const std::string& name, SceneObject* parent, Vec3 local,
                              const std::string& sprite, int order) {
    SceneObject& o = Make(name, parent, local);
    AddSprite(o, sprite, order);
    return o;
}

engine::SpriteRenderer& SceneKit::AddSprite(SceneObject& o, const std::string& sprite, int order) {
    auto& r = o.AddComponent<engine::SpriteRenderer>();
    r.SetSprite(sprite);
    r.SetSortingOrder(order);
    return r;
}

namespace {

/// The recipe's world size and pivot; a recipe that cannot be read counts as a unit square.
void RecipeFrame(const std::string& sprite, Vec2& size, Vec2& pivot) {
    // Set before anything is read, so a missing recipe and one that fails to parse both leave
    // usable values.
    size = {1, 1};
    pivot = {0.5f, 0.5f};
    if (auto text = engine::Engine::Current().resources().LoadText("art/" + sprite + ".json")) {
        // A scene fits dozens of pieces of the same few recipes: each text is parsed once (per thread, as
        // the solver builds scenes on several).
        thread_local std::map<std::string, std::pair<Vec2, Vec2>> parsed;
        // The key is the recipe's text, not the sprite's name. A changed recipe is parsed afresh
        // under the same name, and two names with identical text share one entry.
        if (auto it = parsed.find(*text); it != parsed.end()) {
            size = it->second.first;
            pivot = it->second.second;
            return;
        }
        try {
            const auto recipe = engine::SpriteRecipe::Parse(*text, sprite);
            size = recipe.worldSize();
            pivot = recipe.pivot;
            if (parsed.size() >= 256)
                parsed.clear(); // only ever a few in the game; keeps odd callers (fuzzers) bounded
            // The text is moved, so this must stay its last use. As the map is emptied at 256
            // entries before the insert, it never holds more than 256.
            parsed.emplace(std::move(*text), std::make_pair(size, pivot));
        } catch (const std::exception&) {
            // The renderer shows its placeholder and logs the fault once.
        }
    }
}

} // namespace

// Places and scales a sprite so that it fills the rectangle from (x0, y0), the lower left corner,
// to (x1, y1), the upper right. The pivot's y counts down from the top edge. For the rectangle -2,
// 0, 2, 1 and a 2 by 2 recipe with pivot {0.5, 1}, the object lands at (0, 0) with scale (2, 0.5).
SceneObject& SceneKit::FitSprite(const std::string& name, SceneObject& parent, const std::string& sprite,
                                 float x0, float y0, float x1, float y1, int order) {
    Vec2 size, pivot;
    RecipeFrame(sprite, size, pivot);
    const float w = x1 - x0, h = y1 - y0;
    SceneObject& o = Child(name, parent, {x0 + pivot.x * w, y1 - pivot.y * h, 0});
    AddSprite(o, sprite, order);
    // A recipe without width or height keeps a scale of 1 on that axis, which avoids a division by
    // zero.
    o.transform().SetLocalScale({size.x > 0 ? w / size.x : 1, size.y > 0 ? h / size.y : 1, 1});
    return o;
}

// It is the picture that is centred on the parent, not the object's origin: a size of {2, 1}
// becomes the rectangle -1, -0.5, 1, 0.5. With an off-centre pivot the origin lies away from the
// parent's.
SceneObject& SceneKit::FitCentred(const std::string& name, SceneObject& parent, const std::string& sprite,
                                  Vec2 size, int order) {
    return FitSprite(name, parent, sprite, -size.x / 2, -size.y / 2, size.x / 2, size.y / 2, order);
}

// `where` serves only to name the entry in the error. An "order" in the entry wins over the
// parameter, which is the fallback.
SceneObject& SceneKit::FitRect(const std::string& name, SceneObject& parent, const ContentDoc& doc,
                               const nlohmann::json& entry, const std::string& where, int order) {
    const auto& r = entry.at("rect");
    if (!r.is_array() || r.size() != 4 || !r[0].is_number() || !r[1].is_number() || !r[2].is_number() ||
        !r[3].is_number())
        throw ContentError("content/" + doc.name() + ".json: '" + where + ".rect' needs 4 numbers");
    return FitSprite(name, parent, entry.at("sprite").get<std::string>(), r[0].get<float>(), r[1].get<float>(),
                     r[2].get<float>(), r[3].get<float>(), entry.value("order", order));
}

// Size and offset are in the object's own units, so its scale applies to them as well.
engine::BoxCollider2D& SceneKit::Box(SceneObject& o, Vec2 size, Vec2 offset, bool trigger) {
    auto& c = o.AddComponent<engine::BoxCollider2D>();
    c.SetSize(size);
    c.SetOffset(offset);
    c.SetTrigger(trigger);
    return c;
}

engine::WorldText& SceneKit::WorldLabel(SceneObject& o, float size, engine::Color color, int order) {
    auto& text = o.AddComponent<engine::WorldText>();
    text.SetSize(size);
    text.SetColor(color);
    text.SetSortingOrder(order);
    return text;
}

const engine::AudioClip* SceneKit::Clip(const std::string& name) {
    return engine::Engine::Current().resources().LoadClip(name);
}

// Names that yield no clip are skipped. The result can therefore be shorter than the list in the
// document, or empty, and its indexes need not match the names.
std::vector<const engine::AudioClip*> SceneKit::Clips(const ContentDoc& doc, const std::string& path) {
    std::vector<const engine::AudioClip*> clips;
    for (const std::string& name : doc.StringList(path))
        if (const engine::AudioClip* clip = Clip(name))
            clips.push_back(clip);
    return clips;
}

// Orders come from the playfield's document whichever scene is being built: "can" reads
// 'orders.can'.
int SceneKit::Order(const std::string& key) const {
    return playfield.Int("orders." + key);
}

// `doc` decides whose particle settings apply, so each style can have its own. The object starts
// inactive, and without an order the system keeps its default one.
SceneObject& SceneKit::Particles(const std::string& name, const ContentDoc& doc, std::optional<int> order) {
    SceneObject& o = Make(name);
    auto& p = o.AddComponent<engine::ParticleSystem>();
    p.settings().burstCount = doc.Int("particles.burstCount");
    p.settings().lifetime = doc.Float("particles.lifetime");
    o.SetActive(false);
    if (order)
        p.SetSortingOrder(*order);
    return o;
}

SceneObject& SceneKit::UiNode(const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                              Vec2 pivot) {
    return ui::Node(scene, name, parent, anchor, pos, size, pivot);
}

// Adds the RectTransform itself, so call it on an object that has none yet. With the anchors on
// opposite corners and no size delta, the object follows its parent's size.
void SceneKit::Stretch(SceneObject& o) {
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    rt.SetAnchoredPosition({0, 0});
}

engine::UiText& SceneKit::Label(SceneObject& o, const std::string& text, int font, engine::Color color,
                                engine::TextAlign align) {
    return ui::Label(o, text, font, color, align); // labels never take the pointer from the play control
}

// Leaves the raycast setting at the component's default; a caller that needs another one sets it
// on the returned image.
engine::UiImage& SceneKit::Picture(SceneObject& o, const std::string& sprite, engine::Color color) {
    auto& img = o.AddComponent<engine::UiImage>();
    img.SetSprite(sprite);
    img.SetColor(color);
    return img;
}

// The view's size is left to the caller, who gets the camera back for that.
engine::Camera& SceneKit::MainCamera(Vec3 position, engine::Color background) {
    SceneObject& o = Make("Main Camera", nullptr, position);
    o.SetTag("MainCamera");
    auto& camera = o.AddComponent<engine::Camera>();
    camera.SetBackgroundColor(background);
    o.AddComponent<game::ZCameraMgr>();
    return camera;
}

// Takes half extents and doubles them for the fit. As the camera's child, the sky stays in place
// on the screen when the camera moves.
SceneObject& SceneKit::Sky(engine::Camera& camera, const std::string& sprite, Vec2 halfSize, int order) {
    return FitCentred("Sky", camera.object(), sprite, halfSize * 2, order);
}

// The name is also the key of the sorting order, under 'canvasOrder' in the HUD's document, so
// renaming a canvas means renaming its entry there. The reference resolution is the same for each
// canvas made here.
SceneObject& SceneKit::RootCanvas(const std::string& name) {
    SceneObject& o = Make(name);
    auto& canvas = o.AddComponent<engine::Canvas>();
    canvas.SetReferenceResolution(hud.Vec2("referenceResolution"));
    canvas.SetSortingOrder(hud.Int("canvasOrder." + name));
    return o;
}

} // namespace content
