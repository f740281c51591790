// SPDX-License-Identifier: MIT
// Depends on SDL2 (SDL_RenderGeometry, 2.0.18 or later), SDL2_ttf and SDL2_image. Everything is drawn
// as textured quads, so rotation, mirroring and skew from nested scales come out right on every SDL
// backend, the software one included. Tiled raw images are split into one quad per tile, as SDL does
// not repeat textures.
#include "engine/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/camera.h"
#include "engine/image.h"
#include "engine/particle_system.h"
#include "engine/scene_object.h"
#include "engine/sdl_text_cache.h"
#include "engine/sdl_texture_cache.h"
#include "engine/sprite_renderer.h"
#include "engine/ui_image.h"
#include "engine/ui_raw_image.h"
#include "engine/ui_system.h"
#include "engine/ui_text.h"
#include "engine/world_text.h"

namespace engine {

namespace {

// Draws one frame through SDL: background, then world components sorted into a single list, then
// the UI, which calls back into Visit for its graphics. Textures and text labels come from two
// caches, are requested at roughly their on-screen size, and mostly end up in Quad, while
// particles are batched per system. Impl holds the caches, the scratch buffers and the remembered
// clip state. Screenshots are queued and written by Render between drawing and presenting.
Uint8 Channel(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

SDL_Color ToSdl(Color c, float alpha = 1) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a * alpha)}; }

int AlignIndex(TextAlign a) { return a == TextAlign::LEFT ? 0 : a == TextAlign::CENTER ? 1 : 2; }

// The world pose of an object as a 2D map (exact through nested rotations and scales).
Affine2 WorldAffine(const Transform& t) {
    // Subtracting the image of the origin removes the translation, which leaves the two axis
    // columns; the origin's image itself becomes the translation part.
    const Vec3 o = t.TransformPoint({0, 0, 0});
    const Vec3 x = t.TransformPoint({1, 0, 0}) - o;
    const Vec3 y = t.TransformPoint({0, 1, 0}) - o;
    return {x.x, x.y, y.x, y.y, o.x, o.y};
}

// The determinant is the area factor, so its root is a mean length factor: scales of 2 and 8 give
// 4. The absolute value keeps mirrored maps, whose determinant is negative, valid.
float LinearScale(const Affine2& m) { return std::sqrt(std::fabs(m.Determinant())); }

// One visible world component waiting to be sorted. The kind must match the component's real type,
// because DrawWorld picks its static_cast from it.
struct DrawItem {
    int order;
    int kind; // 0 sprite, 1 particles, 2 world text
    // Position of the owning object in the scene walk, shared by all components of that object.
    size_t sequence;
    Component* component;
};

} // namespace

// Everything behind the public class. It is itself the visitor passed to the UI, so Visit can use
// the same caches and clip state as the world drawing.
struct SdlRenderer::Impl : public UiVisitor {
    Impl(Engine& e, SDL_Renderer* r)
        : engine(e), renderer(r), textures(r, e.resources(), e.log()), texts(r, e.log()) {}

    void Draw();
    void DrawWorld(const Camera& camera);
    void DrawSprite(const SpriteRenderer& sprite, const Affine2& worldToScreen, float pixelsPerUnit);
    void DrawParticles(const ParticleSystem& particles, const Affine2& worldToScreen, float pixelsPerUnit);
    void DrawWorldText(const WorldText& text, const Affine2& worldToScreen, float pixelsPerUnit);
    void Visit(const UiNode& node, UiGraphic& graphic) override;
    void DrawRawImage(const UiNode& node, const UiRawImage& image, SDL_Color color);
    /// One quad: `rect` in a y-up local space mapped by `toScreen`; (u0, v0) is the texture's
    /// coordinate at the rect's top-left corner, (u1, v1) at its bottom-right.
    void Quad(SDL_Texture* texture, const Affine2& toScreen, const UiRect& rect, float u0, float v0, float u1,
              float v1, SDL_Color color);
    void SetClip(bool clipped, const UiRect& clip);
    bool WritePng(const std::string& path);

    Engine& engine;
    SDL_Renderer* renderer;
    SdlTextureCache textures;
    SdlTextCache texts;
    // This list and the two geometry buffers below are cleared and refilled rather than recreated,
    // so their memory is reused between frames.
    std::vector<DrawItem> items;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // Paths waiting for the next Render, in the order requested.
    std::vector<std::string> captures;
    CaptureCallback onCapture;
    // Whether SDL currently has a clip set by SetClip; clipRect is only meaningful while this is
    // true.
    bool clipOn = false;
    SDL_Rect clipRect{};
    uint64_t frames = 0;
};

SdlRenderer::SdlRenderer(Engine& engine, SDL_Renderer* renderer)
    : impl_(std::make_unique<Impl>(engine, renderer)) {}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::Render() {
    Draw();
    // Captures read the frame just drawn, before presenting leaves the back buffer undefined.
    if (!impl_->captures.empty()) {
        std::vector<std::string> paths;
        // Emptying the queue before the loop lets a callback request another screenshot: it lands
        // in the queue for the next Render and does not disturb this iteration.
        paths.swap(impl_->captures);
        for (const std::string& path : paths) {
            const bool ok = impl_->WritePng(path);
            if (impl_->onCapture) impl_->onCapture(path, ok);
        }
    }
    SDL_RenderPresent(impl_->renderer);
}

// Draws without presenting; queued screenshots stay queued until Render is called.
void SdlRenderer::Draw() { impl_->Draw(); }

// Only queues the path. True means accepted, not written: the outcome reaches the capture callback
// during a later Render.
bool SdlRenderer::CaptureScreenshot(const std::string& path) {
    if (path.empty()) {
        impl_->engine.log().Write(LogLevel::WARNING, "Screenshot refused: empty path");
        return false;
    }
    impl_->captures.push_back(path);
    return true;
}

void SdlRenderer::SetCaptureCallback(CaptureCallback callback) { impl_->onCapture = std::move(callback); }

bool SdlRenderer::WritePng(const std::string& path) { return impl_->WritePng(path); }

void SdlRenderer::InvalidateTextures() {
    impl_->textures.Invalidate();
    impl_->texts.Invalidate();
}

Image SdlRenderer::ReadPixels() {
    int w = 0, h = 0;
    // Without a usable output size the result is an empty image and nothing is logged. A failed
    // read below also gives an empty image, but logs a warning. Alpha is returned as read, unlike
    // in WritePng.
    if (SDL_GetRendererOutputSize(impl_->renderer, &w, &h) != 0 || w <= 0 || h <= 0) return {};
    Image image(w, h);
    if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.bytes().data(), w * 4) != 0) {
        impl_->engine.log().Write(LogLevel::WARNING, std::string("Reading the frame failed: ") + SDL_GetError());
        return {};
    }
    return image;
}

// ---- frame ----

void SdlRenderer::Impl::Draw() {
    ++frames;
    SetClip(false, {});
    Camera* camera = Camera::main();
    const Color bg = camera ? camera->backgroundColor() : Color{0, 0, 0, 1};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    // The background's own alpha is ignored: the frame is cleared as opaque.
    SDL_SetRenderDrawColor(renderer, Channel(bg.r), Channel(bg.g), Channel(bg.b), 255);
    SDL_RenderClear(renderer);
    if (camera) DrawWorld(*camera);

    UiSystem& ui = engine.ui();
    // Layout has to be settled before the traversal, since Visit places graphics by their node's
    // frame rectangle.
    ui.UpdateLayout();
    ui.Traverse(*this);
    // The last graphic visited may have left its clip on; without this it would carry over to
    // whatever is drawn next.
    SetClip(false, {});

    texts.EndFrame();
    // Unlike the text cache, which is told about every frame, the texture cache is swept on every
    // 600th, about every ten seconds at 60 frames per second.
    if (frames % 600 == 0) textures.Sweep();
}

// Turns clipping on or off, skipping the SDL call when nothing would change, as neighbouring
// graphics often share a clip.
void SdlRenderer::Impl::SetClip(bool clipped, const UiRect& clip) {
    if (!clipped) {
        if (clipOn) SDL_RenderSetClipRect(renderer, nullptr);
        clipOn = false;
        return;
    }
    const int x0 = int(std::floor(clip.x)), y0 = int(std::floor(clip.y));
    // Rounds outward so partly covered pixels stay visible: 10.4 to 20.2 becomes x 10 and width
    // 11. An inverted rectangle is held at size 0.
    const SDL_Rect r{x0, y0, std::max(0, int(std::ceil(clip.xMax())) - x0), std::max(0, int(std::ceil(clip.yMax())) - y0)};
    if (clipOn && r.x == clipRect.x && r.y == clipRect.y && r.w == clipRect.w && r.h == clipRect.h) return;
    SDL_RenderSetClipRect(renderer, &r);
    clipOn = true;
    clipRect = r;
}

void SdlRenderer::Impl::Quad(SDL_Texture* texture, const Affine2& toScreen, const UiRect& rect, float u0, float v0,
                             float u1, float v1, SDL_Color color) {
    // Each corner is mapped separately, which lets the quad come out rotated, mirrored or skewed.
    // Local y points up, so yMax is the top edge.
    const Vec2 tl = toScreen.Apply({rect.x, rect.yMax()});
    const Vec2 tr = toScreen.Apply({rect.xMax(), rect.yMax()});
    const Vec2 br = toScreen.Apply({rect.xMax(), rect.y});
    const Vec2 bl = toScreen.Apply({rect.x, rect.y});
    const SDL_Vertex v[4] = {{{tl.x, tl.y}, color, {u0, v0}},
                             {{tr.x, tr.y}, color, {u1, v0}},
                             {{br.x, br.y}, color, {u1, v1}},
                             {{bl.x, bl.y}, color, {u0, v1}}};
    // Two triangles that share the diagonal from top-left to bottom-right, matching the vertex
    // order above.
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, texture, v, 4, kIndices, 6);
}

// ---- world ----

void SdlRenderer::Impl::DrawWorld(const Camera& camera) {
    items.clear();
    size_t sequence = 0;
    SceneManager& scenes = engine.scenes();
    // The sequence runs on from the active scene into the persistent one, so on equal order and
    // kind persistent objects are drawn later and end up on top.
    for (Scene* scene : {&scenes.activeScene(), &scenes.persistentScene()}) {
        for (const auto& holder : scene->objects()) {
            const SceneObject& o = *holder;
            ++sequence;
            if (o.isDestroyed() || !o.activeInHierarchy()) continue;
            for (const auto& c : o.components()) {
                Component* comp = c.get();
                if (comp->isDestroyed() || !comp->enabled()) continue;
                if (auto* s = dynamic_cast<SpriteRenderer*>(comp)) {
                    if (!s->sprite().empty()) items.push_back({s->sortingOrder(), 0, sequence, comp});
                } else if (auto* p = dynamic_cast<ParticleSystem*>(comp)) {
                    if (!p->particles().empty()) items.push_back({p->sortingOrder(), 1, sequence, comp});
                } else if (auto* t = dynamic_cast<WorldText*>(comp)) {
                    if (!t->text().empty()) items.push_back({t->sortingOrder(), 2, sequence, comp});
                }
            }
        }
    }
    // Later items cover earlier ones. At equal sorting order sprites go under particles and
    // particles under text, but a sprite of order 1 still covers text of order 0.
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.sequence < b.sequence;
    });
    const int w = engine.screenWidth(), h = engine.screenHeight();
    const Affine2 worldToScreen = camera.WorldToScreen(w, h);
    const float k = camera.PixelsPerUnit(h);
    for (const DrawItem& item : items) {
        switch (item.kind) {
        case 0: DrawSprite(*static_cast<SpriteRenderer*>(item.component), worldToScreen, k); break;
        case 1: DrawParticles(*static_cast<ParticleSystem*>(item.component), worldToScreen, k); break;
        default: DrawWorldText(*static_cast<WorldText*>(item.component), worldToScreen, k); break;
        }
    }
}

void SdlRenderer::Impl::DrawSprite(const SpriteRenderer& sprite, const Affine2& worldToScreen, float k) {
    const Color c = sprite.color();
    // Fully transparent sprites leave before any texture is looked up or rasterised.
    if (c.a <= 0) return;
    const Affine2 toScreen = worldToScreen * WorldAffine(sprite.transform());
    const SdlTextureCache::Sprite& native = textures.Describe(sprite.sprite());
    // Screen pixels per recipe pixel: rasterise near that, so sprites stay sharp at any zoom.
    const float scale = LinearScale(toScreen) / std::max(native.pixelsPerUnit, 1e-3f);
    // A sprite with 100 pixels per unit shown at 50 screen pixels per unit is requested at scale
    // 0.5.
    const SdlTextureCache::Sprite& tex = textures.Get(sprite.sprite(), scale);
    if (!tex.texture) return;
    // Size and pivot in world units from the native size, so every raster scale lands in the same place.
    const float wu = float(native.width) / native.pixelsPerUnit, hu = float(native.height) / native.pixelsPerUnit;
    // Puts the pivot at the local origin, with pivot.y measured from the bottom's opposite edge,
    // the top. For a 2 by 2 sprite with pivot (0.5, 0.25) the rectangle starts at (-1, -1.5) and
    // its top lies at 0.5, a quarter of the height above the pivot.
    const UiRect rect{-native.pivot.x * wu, -(1 - native.pivot.y) * hu, wu, hu};
    Quad(tex.texture, toScreen, rect, 0, 0, 1, 1, ToSdl(c));
}

void SdlRenderer::Impl::DrawParticles(const ParticleSystem& system, const Affine2& worldToScreen, float k) {
    SDL_Texture* disc = textures.Disc();
    if (!disc) return;
    vertices.clear();
    indices.clear();
    for (const ParticleSystem::Particle& p : system.particles()) {
        // Positions are taken as world coordinates; the system's own transform is not applied
        // here.
        const Vec2 c = worldToScreen.Apply(p.position);
        // Size is a diameter in world units: 0.5 at 100 pixels per unit gives a radius of 25
        // pixels. The corners are built in screen space, so particles do not rotate.
        const float r = p.size * 0.5f * k;
        const SDL_Color col = ToSdl(p.color);
        const int base = int(vertices.size());
        vertices.push_back({{c.x - r, c.y - r}, col, {0, 0}});
        vertices.push_back({{c.x + r, c.y - r}, col, {1, 0}});
        vertices.push_back({{c.x + r, c.y + r}, col, {1, 1}});
        vertices.push_back({{c.x - r, c.y + r}, col, {0, 1}});
        // Indices are offset by the vertices already stored: the second particle uses 4, 5, 6 and
        // 4, 6, 7. That lets one call draw the whole system.
        for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
    }
    SDL_RenderGeometry(renderer, disc, vertices.data(), int(vertices.size()), indices.data(), int(indices.size()));
}

void SdlRenderer::Impl::DrawWorldText(const WorldText& text, const Affine2& worldToScreen, float k) {
    const Color c = text.color();
    if (c.a <= 0 || text.size() <= 0) return;
    // Rendered at the camera's zoom only: a scale tween then stretches the texture instead of
    // rendering the text again every frame.
    const int px = std::max(1, int(std::lround(text.size() * k)));
    const SdlTextCache::Label& label = texts.Get(text.text(), px, text.bold(), 0, AlignIndex(text.alignment()));
    if (!label.texture) return;
    // Divides by the rounded pixel size, not by the zoom, so the label keeps its world size when
    // rounding changes px. A size of 0.5 rendered at 25 pixels gives 0.02 units per pixel.
    const float unitsPerPixel = text.size() / float(px);
    const float w = float(label.width) * unitsPerPixel, h = float(label.height) * unitsPerPixel;
    // The object's origin is the left edge, centre or right edge of the text, depending on
    // alignment; vertically the text is centred on it.
    const float x = text.alignment() == TextAlign::LEFT ? 0 : text.alignment() == TextAlign::CENTER ? -w * 0.5f : -w;
    Quad(label.texture, worldToScreen * WorldAffine(text.transform()), {x, -h * 0.5f, w, h}, 0, 0, 1, 1, ToSdl(c));
}

// ---- UI ----

void SdlRenderer::Impl::Visit(const UiNode& node, UiGraphic& graphic) {
    const Color drawn = graphic.drawColor();
    const float alpha = drawn.a * node.alpha;
    // At this limit alpha is at most 0.51 of 255, no more than a single step, so the graphic is
    // skipped before its clip or textures are touched.
    if (alpha <= 0.002f) return;
    const SDL_Color color = ToSdl(drawn, node.alpha);
    const UiRect rect = node.frame.rect();
    SetClip(node.clipped, node.clip);

    if (auto* text = dynamic_cast<UiText*>(&graphic)) {
        const float s = node.canvasScale;
        const int px = std::max(1, int(std::lround(float(text->fontSize()) * s)));
        // Zero stands for no wrapping, so a wrapped text in a very narrow rectangle is held at 1
        // pixel to keep it wrapped.
        const int wrap = text->wrap() ? std::max(1, int(std::lround(rect.width * s))) : 0;
        const SdlTextCache::Label& label = texts.Get(text->text(), px, text->bold(), wrap, AlignIndex(text->alignment()));
        if (!label.texture) return;
        // Back from pixels to canvas units: font size 20 at canvas scale 1.5 is rendered at 30
        // pixels, then divided by 1.5, because toScreen applies the scale again.
        const float w = float(label.width) / s, h = float(label.height) / s;
        const TextAlign a = text->alignment();
        const float x = a == TextAlign::LEFT ? rect.x : a == TextAlign::CENTER ? rect.center().x - w * 0.5f : rect.xMax() - w;
        const TextVerticalAlign va = text->verticalAlignment();
        // With y pointing up, top alignment subtracts the label height from yMax. The quad takes
        // the label's size, so long text can extend past the rectangle.
        const float y = va == TextVerticalAlign::TOP      ? rect.yMax() - h
                        : va == TextVerticalAlign::MIDDLE ? rect.center().y - h * 0.5f
                                                          : rect.y;
        Quad(label.texture, node.toScreen, {x, y, w, h}, 0, 0, 1, 1, color);
        return;
    }
    if (auto* image = dynamic_cast<UiImage*>(&graphic)) {
        // An image without a sprite is a plain rectangle in its colour.
        if (image->sprite().empty()) {
            Quad(nullptr, node.toScreen, rect, 0, 0, 1, 1, color);
            return;
        }
        const SdlTextureCache::Sprite& native = textures.Describe(image->sprite());
        UiRect target = rect;
        if (image->preserveAspect() && native.width > 0 && native.height > 0) {
            const float aspect = float(native.width) / float(native.height);
            // Shrinks the side that is too long and centres the result. A square sprite in a 200
            // by 100 rectangle has 2 > 1, so its width becomes 100 with 50 free on each side.
            if (rect.width / std::max(rect.height, 1e-6f) > aspect) {
                target.width = rect.height * aspect;
                target.x = rect.center().x - target.width * 0.5f;
            } else {
                target.height = rect.width / aspect;
                target.y = rect.center().y - target.height * 0.5f;
            }
        }
        // Raster scale follows the width actually drawn: 100 units at 2 pixels per unit for a
        // sprite 50 wide asks for scale 4.
        const float onScreen = target.width * LinearScale(node.toScreen);
        const SdlTextureCache::Sprite& tex = textures.Get(image->sprite(), onScreen / float(std::max(native.width, 1)));
        if (tex.texture) Quad(tex.texture, node.toScreen, target, 0, 0, 1, 1, color);
        return;
    }
    if (auto* raw = dynamic_cast<UiRawImage*>(&graphic)) DrawRawImage(node, *raw, color);
}

void SdlRenderer::Impl::DrawRawImage(const UiNode& node, const UiRawImage& raw, SDL_Color color) {
    const UiRect rect = node.frame.rect();
    SDL_Texture* texture = nullptr;
    // An image object takes precedence over a texture name.
    if (raw.image()) {
        texture = textures.ForImage(raw.image(), raw.version());
    } else if (!raw.texture().empty()) {
        const SdlTextureCache::Sprite& native = textures.Describe(raw.texture());
        const float onScreen = rect.width * LinearScale(node.toScreen);
        texture = textures.Get(raw.texture(), onScreen / float(std::max(native.width, 1))).texture;
    }
    // With no texture, whether none was set or it could not be obtained, the rectangle is filled
    // with the plain colour; a UiImage whose sprite has no texture draws nothing instead.
    if (!texture) {
        Quad(nullptr, node.toScreen, rect, 0, 0, 1, 1, color);
        return;
    }
    const UvRect uv = raw.uvRect();
    // Nothing to show, and the mappings below divide by these sizes.
    if (std::fabs(uv.width) < 1e-6f || std::fabs(uv.height) < 1e-6f) return;
    // A negative size means mirrored, so the bounds are sorted first: x 1 with width -1 covers 0
    // to 1.
    const float ux0 = std::min(uv.x, uv.x + uv.width), ux1 = std::max(uv.x, uv.x + uv.width);
    const float uy0 = std::min(uv.y, uv.y + uv.height), uy1 = std::max(uv.y, uv.y + uv.height);
    // Whole tiles touched by the range: 0.5 to 2.25 gives i0 = 0 and i1 = 3, three columns.
    const int i0 = int(std::floor(ux0)), i1 = int(std::ceil(ux1)), j0 = int(std::floor(uy0)), j1 = int(std::ceil(uy1));
    // A runaway texture rect would mean thousands of quads: draw the first tile stretched instead.
    if ((i1 - i0) * (j1 - j0) > 256) {
        Quad(texture, node.toScreen, rect, 0, 0, 1, 1, color);
        return;
    }
    // Maps a texture coordinate of the rect to local space, honouring flipped (negative) sizes.
    auto toLocalX = [&](float u) { return rect.x + (u - uv.x) / uv.width * rect.width; };
    auto toLocalY = [&](float v) { return rect.y + (v - uv.y) / uv.height * rect.height; };
    for (int j = j0; j < j1; ++j) {
        for (int i = i0; i < i1; ++i) {
            // Cuts the tile to the requested range. For 0.5 to 2.25 the columns cover 0.5 to 1, 1
            // to 2 and 2 to 2.25.
            const float a0 = std::max(ux0, float(i)), a1 = std::min(ux1, float(i + 1));
            const float b0 = std::max(uy0, float(j)), b1 = std::min(uy1, float(j + 1));
            if (a1 <= a0 || b1 <= b0) continue;
            const float lx0 = toLocalX(a0), lx1 = toLocalX(a1), ly0 = toLocalY(b0), ly1 = toLocalY(b1);
            // A mirrored axis maps the lower coordinate to the higher position, so the edges are
            // sorted to keep the size positive.
            const UiRect part{std::min(lx0, lx1), std::min(ly0, ly1), std::fabs(lx1 - lx0), std::fabs(ly1 - ly0)};
            // Texture u at the part's left edge and v (SDL's, from the top) at its top edge.
            const bool flipU = lx1 < lx0, flipV = ly1 < ly0;
            // Subtracting the tile number brings the coordinate into 0 to 1. When mirrored, the
            // left edge takes the higher one: x 1 with width -1 gives uLeft 1 and uRight 0.
            const float uLeft = (flipU ? a1 : a0) - float(i), uRight = (flipU ? a0 : a1) - float(i);
            // The rectangle's v runs upward and SDL's downward, hence the 1 minus. The range 0 to
            // 0.25 becomes 0.75 at the top and 1 at the bottom, the lowest quarter of the image.
            const float vTop = 1 - ((flipV ? b0 : b1) - float(j)), vBottom = 1 - ((flipV ? b1 : b0) - float(j));
            Quad(texture, node.toScreen, part, uLeft, vTop, uRight, vBottom, color);
        }
    }
}

// ---- capture ----

bool SdlRenderer::Impl::WritePng(const std::string& path) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        engine.log().Write(LogLevel::WARNING, "Screenshot '" + path + "' failed: no frame to read");
        return false;
    }
    Image image(w, h);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.bytes().data(), w * 4) != 0) {
        engine.log().Write(LogLevel::WARNING, "Screenshot '" + path + "' failed: " + SDL_GetError());
        return false;
    }
    // The frame is opaque: drop whatever alpha the target kept, so viewers show what the player saw.
    for (size_t i = 3; i < image.bytes().size(); i += 4) image.bytes()[i] = 255;
    // The surface borrows the image's bytes instead of copying them, so the image must outlive it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.bytes().data(), w, h, 32, w * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        engine.log().Write(LogLevel::WARNING, "Screenshot '" + path + "' failed: " + SDL_GetError());
        return false;
    }
    // Written beside the target and renamed into place: a reader that sees the file sees all of it.
    const std::string temp = path + ".tmp";
    const bool saved = IMG_SavePNG(surface, temp.c_str()) == 0;
    // Freed before the result is checked, so success and failure both release it.
    SDL_FreeSurface(surface);
    if (!saved) {
        engine.log().Write(LogLevel::WARNING, "Screenshot '" + path + "' failed: " + IMG_GetError());
        std::remove(temp.c_str());
        return false;
    }
    // Until this succeeds, a file already at the path is untouched; on failure the temporary file
    // is removed.
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        engine.log().Write(LogLevel::WARNING, "Screenshot '" + path + "' failed: cannot move it into place");
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

} // namespace engine
