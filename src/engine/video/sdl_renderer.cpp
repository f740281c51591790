// SPDX-License-Identifier: MIT
// Depends on SDL2 (SDL_RenderGeometry, 2.0.18 or later) and SDL2_ttf; PNGs go through PngFile.
// Everything is a quad: turned, scaled and mirrored ones go through SDL_RenderCopyEx, skewed ones
// (non-uniform scales under a rotation) through triangles. Tiled raw images are split into one quad per
// tile, as SDL does not repeat textures.
#include "engine/video/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/particle_system.h"
#include "engine/video/draw_geometry.h"
#include "engine/video/pixel_blend.h"
#include "engine/video/png_file.h"
#include "engine/ui/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/video/sdl_text_cache.h"
#include "engine/video/sdl_texture_cache.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_raw_image.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "engine/render/world_text.h"

namespace engine {

namespace {

// The off-screen frame's pixel format: copies in it need no conversion.
constexpr Uint32 kScreenFormat = SDL_PIXELFORMAT_ARGB8888;
// Frames in a row a picture must be asked for the same before a copy of it is made.
constexpr int kStillFrames = 30;

/// A texture's tint, alpha and blending, as SDL holds them.
struct TextureMods {
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;

    static TextureMods Of(SDL_Texture* texture) {
        TextureMods m;
        SDL_GetTextureColorMod(texture, &m.r, &m.g, &m.b);
        SDL_GetTextureAlphaMod(texture, &m.a);
        SDL_GetTextureBlendMode(texture, &m.blend);
        return m;
    }
    void ApplyTo(SDL_Texture* texture) const {
        SDL_SetTextureColorMod(texture, r, g, b);
        SDL_SetTextureAlphaMod(texture, a);
        SDL_SetTextureBlendMode(texture, blend);
    }
};
/// A copy of the pixels as they are: no tint, no alpha, no blending.
constexpr TextureMods kPlainCopy{255, 255, 255, 255, SDL_BLENDMODE_NONE};

/// Whether `a` lies within `b`.
bool Inside(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
}

Uint8 Channel(float v) {
    return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

SDL_Color ToSdl(Color c, float alpha = 1) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a * alpha)};
}

/// The halo of a world text in its own units (0: none): its share of the line, never under two pixels.
float WorldHalo(const WorldText& text, const Affine2& toScreen) {
    if (text.outlineShare() <= 0 || text.outlineColor().a <= 0)
        return 0;
    const float perUnit = toScreen.ApplyLinear({1, 0}).magnitude();
    return std::max(text.outlineShare() * text.size(), perUnit > 1e-6f ? 2.0f / perUnit : 0.0f);
}

int AlignIndex(TextAlign a) {
    return a == TextAlign::LEFT ? 0 : a == TextAlign::CENTER ? 1 : 2;
}

// The world pose of an object as a 2D map (exact through nested rotations and scales).
// The pixels a rect surely covers whatever a GPU's rounding: those lying wholly inside it.
SDL_Rect WholePixelsInside(const SDL_FRect& r) {
    const int x0 = int(std::ceil(r.x)), y0 = int(std::ceil(r.y));
    const int x1 = int(std::floor(r.x + r.w)), y1 = int(std::floor(r.y + r.h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

Affine2 WorldAffine(const Transform& t) {
    return t.worldAffine();
}

struct DrawItem {
    int order;
    int kind; // 0 sprite, 1 particles, 2 world text
    size_t sequence;
    Component* component;
};

/// Removes the items `stale` picks, handing each to `release` first; the last item takes a removed
/// one's place, so the order of the rest changes.
template <typename T, typename Stale, typename Release>
void RemoveStale(std::vector<T>& items, Stale stale, Release release) {
    for (size_t i = 0; i < items.size();) {
        if (!stale(items[i])) {
            ++i;
            continue;
        }
        release(items[i]);
        items[i] = std::move(items.back());
        items.pop_back();
    }
}

} // namespace

struct SdlRenderer::Impl : public UiVisitor {
    Impl(Engine& e, SDL_Renderer* r)
        : engine(e), renderer(r), textures(r, e.resources(), e.log()), texts(r, e.log()) {
        SDL_RendererInfo info{};
        software = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    ~Impl() { DropPrescaled(); }
    void DropPrescaled() {
        for (Prescaled& p : prescaled) {
            if (p.scaled)
                SDL_DestroyTexture(p.scaled);
            if (p.band)
                SDL_DestroyTexture(p.band);
        }
        prescaled.clear();
        for (SmoothCopy& c : smoothCopies)
            if (c.scaled)
                SDL_DestroyTexture(c.scaled);
        smoothCopies.clear();
        if (scratch)
            SDL_DestroyTexture(scratch);
        scratch = nullptr;
        scratchW = scratchH = 0;
        lastScaled.source = nullptr;
        particleDisc = nullptr;
        for (Plain& p : plains)
            SDL_DestroyTexture(p.texture);
        plains.clear();
        for (Halo& h : halos)
            SDL_DestroyTexture(h.picture);
        halos.clear();
        for (HaloPicture& p : haloPictures)
            SDL_DestroyTexture(p.texture);
        haloPictures.clear();
        if (haloGlyphs.texture)
            SDL_DestroyTexture(haloGlyphs.texture);
        haloGlyphs = {};
        for (Turned& t : turned)
            if (t.copy)
                SDL_DestroyTexture(t.copy);
        turned.clear();
        for (UiCopy& c : uiCopies) {
            SDL_DestroyTexture(c.scaled);
            if (c.band)
                SDL_DestroyTexture(c.band);
        }
        uiCopies.clear();
        for (Spare& s : spares)
            SDL_DestroyTexture(s.texture);
        spares.clear();
        for (KeptPanel& k : keptPanels)
            if (k.picture)
                SDL_DestroyTexture(k.picture);
        keptPanels.clear();
    }

    /// Textures made for the renderer's own use (scaled copies and their scratch) are handed back and
    /// taken again by size, so a sprite that pulses through a few sizes costs no allocation once each
    /// size has been seen.
    struct Spare {
        SDL_Texture* texture;
        Uint32 format;
        int access, w, h;
        uint64_t since;
    };
    std::vector<Spare> spares;
    SDL_Texture* TakeTexture(Uint32 format, int access, int w, int h);
    void Recycle(SDL_Texture* texture);
    void TrimSpares();
    /// `part` of `texture` scaled to w x h in a spare render target of the texture's own format, the
    /// way SDL's software renderer scales smoothly before it blends. Null on failure.
    /// `bucketed`: in the top-left w x h of a target of a size rounded up, which copies of other sizes
    /// near it take again, so a sprite scaled to a size not seen before makes no texture.
    SDL_Texture* ScaleToSpare(SDL_Texture* texture, const SDL_Rect& part, int w, int h, bool bucketed = false);
    /// Draws `part` of `texture` scaled to `at`, pixel for pixel as SDL would (scaled in the texture's
    /// format, then blended one to one), without the temporary surfaces SDL makes for every such copy.
    void CopySmoothlyScaled(SDL_Texture* texture, const SDL_Rect& part, const SDL_FRect& to, const SDL_Rect& at);
    /// `part` of `texture` copied one to one into a new w x h target of the screen's format.
    SDL_Texture* Converted(SDL_Texture* texture, const SDL_Rect& part, int w, int h);
    /// `part` of `texture` drawn at w x h into a new target of `format`, without the texture's colour,
    /// alpha or blending (which are put back after). Null on failure.
    SDL_Texture* CopyInto(Uint32 format, SDL_Texture* texture, const SDL_Rect& part, int w, int h,
                          bool bucketed = false);
    /// Draws `scaled` at `at` with the given colour, alpha and blending; where `band` holds the wholly
    /// opaque part `area` of it, that is copied without blending and the rest around it blended.
    void CopyBanded(SDL_Texture* scaled, SDL_Texture* band, const SDL_Rect& area, const SDL_Rect& at, Uint8 r,
                    Uint8 g, Uint8 b, Uint8 a, SDL_BlendMode blend);
    /// The screen rect a UI picture of `src` laid out at `dst` is drawn to: SDL's whole pixels, with a
    /// size within a hair of the picture's own taken as that size (the layout's rounding).
    static SDL_Rect UiPictureRect(const SDL_Rect& src, const SDL_FRect& dst);
    /// Draws a UI picture one to one from a copy of `src` made once at its on-screen size: a list that
    /// scrolls, a clip or the screen's edge cut only what is copied, never what is scaled.
    void CopyUiPicture(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst);
    /// A repeating raw image drawn as whole tiles of one size from one copy, clipped to its rect; false
    /// when the image is not of that kind (turned, mirrored), for the general way.
    bool DrawTiles(const UiNode& node, SDL_Texture* texture, const UvRect& uv, SDL_Color color);

    void Draw();
    /// A text's label at the size it is drawn (shrunk to fit its rect when it may) and the box it takes
    /// in the node's local space.
    struct PlacedText {
        const SdlTextCache::Label* label = nullptr;
        int pixelSize = 0;
        UiRect box;
        /// The halo's width in the node's units (0: none); never under two screen pixels, so it shows.
        float halo = 0;
    };
    PlacedText PlaceText(const UiNode& node, const UiText& text);
    /// The label a UI text asks for before any shrinking, and what it must fit when it shrinks; `halo`
    /// receives the halo's width in the node's units.
    static SdlTextCache::Wanted LabelOf(const UiNode& node, const UiText& text, float* halo);
    /// Has the texts of the UI items gathered for this frame rendered on helper threads.
    void PrefetchTexts();
    /// The world's drawable items in draw order, into `items`.
    void GatherWorld();
    /// Index of the last UI item that paints every pixel of the screen (a full-screen opaque panel): it
    /// hides the world and every item before it. The number of items when none does.
    size_t CoveringUiItem();
    void DrawWorld(const Camera& camera);
    void DrawSprite(const SpriteRenderer& sprite, const Affine2& worldToScreen);
    void DrawParticles(const ParticleSystem& particles, const Affine2& worldToScreen, float pixelsPerUnit);
    void DrawWorldText(const WorldText& text, const Affine2& worldToScreen, float pixelsPerUnit);
    void Visit(const UiNode& node, UiGraphic& graphic) override;
    void DrawRawImage(const UiNode& node, const UiRawImage& image, SDL_Color color);
    /// One quad: `rect` in a y-up local space mapped by `toScreen`; (u0, v0) is the texture's
    /// coordinate at the rect's top-left corner, (u1, v1) at its bottom-right.
    void Quad(SDL_Texture* texture, const Affine2& toScreen, const UiRect& rect, float u0, float v0, float u1,
              float v1, SDL_Color color);
    void SetClip(bool clipped, const UiRect& clip);
    /// The screen pixels a UI clip lets through.
    static SDL_Rect ClipRect(const UiRect& clip);
    /// A label's halo (its glyphs in `color` at eight offsets `o` around `box`) drawn as one blended
    /// picture of the eight, made once: the same pixels as eight tinted copies to a rounding step, for
    /// one copy and no change of the label's tint between them. False when it cannot (a turned canvas).
    bool DrawHalo(const SdlTextCache::Label& label, const Affine2& toScreen, const UiRect& box, float o, SDL_Color color);
    struct Halo {
        SDL_Texture* label;
        int w, h; // the label's size on screen
        SDL_Color color;
        std::array<int, 16> offsets; // of the eight copies, from the picture's corner
        SDL_Texture* picture;        // a texture of a bucketed size; the halo is its top left pw x ph
        int pw, ph;
        uint64_t usedIn;
    };
    std::vector<Halo> halos;
    /// Halo pictures no halo uses now, kept for the next new label's: their sizes are rounded up to
    /// buckets, so a new count or message finds one that fits instead of making a texture.
    struct HaloPicture {
        SDL_Texture* texture;
        int w, h;
        uint64_t since;
    };
    std::vector<HaloPicture> haloPictures;
    static constexpr int kHaloBucketW = 32, kHaloBucketH = 16;
    static constexpr size_t kHaloPictures = 48, kHaloPicturePixels = 4u << 20;
    /// `src` of `label` scaled to w x h as into a target of that size, read into bandPixels.
    bool ReadGlyphs(SDL_Texture* label, const SDL_Rect& src, int w, int h);
    /// A halo picture of at least w x h (a bucket's size), taken from haloPictures or made; null on failure.
    SDL_Texture* TakeHaloPicture(int w, int h);
    void ReturnHaloPicture(SDL_Texture* picture);
    /// The render target a new halo's glyphs are scaled into before they are read back, kept at the
    /// largest size asked for; the glyphs take its top left.
    struct HaloGlyphs {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    } haloGlyphs;
    std::vector<float> haloThrough;
    std::vector<Uint32> haloPixels;
    /// A turned sprite asked for exactly as in the frame before (a still prop) is drawn by one blended
    /// copy of its triangles, drawn once into a picture of their bounds; true when drawn so (`vertices`
    /// and `indices` hold its triangles on screen).
    bool TurnedFromCopy(SDL_Texture* texture, Vec2 tl, Vec2 ex, Vec2 ey, float u0, float v0, float u1, float v1,
                        SDL_Color color);
    struct Turned {
        SDL_Texture* source;
        Vec2 ex, ey, offset; // the axes, and the corner's place in the copy
        float u0, v0, u1, v1;
        SDL_Color color;
        int x, y, w, h;
        SDL_Texture* copy;
        uint64_t usedIn;
        int still; // frames in a row it was asked for so
    };
    std::vector<Turned> turned;
    std::vector<SDL_Vertex> shifted;
    /// Fills `dst` with `color`, blended: SDL's own fill for small or opaque rects, for large
    /// translucent ones a copy of a plain picture of the colour at the rect's size, which the software
    /// renderer blends at a fixed alpha several times faster.
    void Fill(const SDL_FRect& dst, SDL_Color color);
    /// Draws the pieces of `at` that no opaque UI rect drawn later paints over (those pixels would be
    /// overwritten whatever lies below): `piece(part)` for each, true; false when all of `at` is to be drawn
    /// as it is.
    template <typename Piece>
    bool DrawUncovered(const SDL_Rect& at, Piece piece);
    struct Occluder {
        SDL_Rect rect;
        size_t item; // the UI item that paints it
    };
    /// The large opaque rects of this frame's UI items, and the item being drawn (the world lies below
    /// every item).
    std::vector<Occluder> occluders;
    static constexpr size_t kWorld = SIZE_MAX;
    size_t drawing = kWorld;
    struct Plain {
        SDL_Color color;
        int w, h;
        SDL_Texture* texture;
        uint64_t usedIn;
    };
    std::vector<Plain> plains;
    /// The whole source pixels of `src` that land on screen and the screen rect they map to exactly;
    /// false when nothing of `dst` is on screen.
    bool VisiblePart(const SDL_Rect& src, const SDL_FRect& dst, SDL_Rect& part, SDL_FRect& to);
    void CopyClipped(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst);
    /// Copies `part` of `texture` scaled to `to`: from a copy made at that size when the same copy was
    /// asked for in the frame before too (backdrops and still sprites), else scaled by SDL as it goes.
    void CopyScaled(SDL_Texture* texture, const SDL_Rect& part, const SDL_FRect& to);
    /// Copies `part` of `texture` mirrored left to right into `to`, from a mirrored copy kept at that size:
    /// the pixels SDL's software renderer gives for the same copy, which it makes through temporary
    /// surfaces at every draw. False (nothing drawn) where it would not give them: a tint on an unblended
    /// copy, which SDL applies before mirroring.
    bool CopyMirrored(SDL_Texture* texture, const SDL_Rect& part, const SDL_FRect& to);
    bool keepMirrored = true;
    void DropUnusedPrescaled();
    struct Prescaled;
    void FindOpaqueBand(Prescaled& entry);
    /// The largest wholly opaque part found of the current render target (w x h), in a texture of its
    /// own, when worth one: the longest run of opaque rows, or a framed picture's opaque inside (a
    /// card with a translucent border).
    SDL_Texture* OpaqueBand(int w, int h, SDL_Rect& area);
    void FindUniformRows(Prescaled& entry);
    std::vector<Uint32> bandPixels;
    /// Clears the frame unless the first thing drawn is an opaque copy over all of it, which makes the
    /// clear invisible (the sky): every drawing call asks first.
    void ClearIfPending();
    Image ReadPixels();
    bool WritePng(const std::string& path);

    Engine& engine;
    SDL_Renderer* renderer;
    SdlTextureCache textures;
    SdlTextCache texts;
    std::vector<DrawItem> items;
    /// The frame's UI graphics in draw order, gathered before anything is drawn.
    struct UiItem {
        UiNode node;
        UiGraphic* graphic;
    };
    struct UiCollector : public UiVisitor {
        std::vector<UiItem>* out = nullptr;
        void Visit(const UiNode& node, UiGraphic& graphic) override { out->push_back({node, &graphic}); }
    };
    std::vector<UiItem> uiItems;
    UiCollector collector;
    /// While probing, drawing calls draw nothing: they only note the screen rects they would paint
    /// opaquely (every pixel overwritten, whatever lies below), as SDL rounds them.
    bool probing = false;
    /// While hidden (under a full-screen panel), drawing calls keep the caches as a drawn frame
    /// would (which copies were asked for, at what size) and put no pixel on screen, so the frame
    /// after the panel closes comes out exactly as if all had been drawn.
    bool hidden = false;
    std::vector<SDL_Rect> opaqueRects;
    /// What a probed item would draw, call by call: the arguments that decide its pixels, so two frames
    /// that ask the same draw the same.
    struct Mark {
        int kind; // 0 quad, 1 halo, 2 tiles
        const void* texture;
        std::array<float, 12> v;
        SDL_Color color;
        std::array<int, 4> clip; // w < 0: none
        bool operator==(const Mark& o) const {
            return kind == o.kind && texture == o.texture && v == o.v && color.r == o.color.r &&
                   color.g == o.color.g && color.b == o.color.b && color.a == o.color.a && clip == o.clip;
        }
    };
    /// Per UI item, from the probe: its marks, the screen box it may touch, whether its pixels follow
    /// from its marks alone (its textures are kept, not uploaded anew), and its opaque rects.
    struct Probed {
        size_t marksFrom = 0, marksTo = 0;
        SDL_Rect box{};
        bool empty = true;
        bool keepable = true;
        int opaque = 0; // rects in opaqueRects at probing; the first is `rect`
        SDL_Rect rect{};
    };
    std::vector<Mark> marks;
    std::vector<Probed> probed;
    size_t probingItem = 0;
    bool probeCovers = false; // the probed item may paint opaquely (not clipped, not a text)
    std::array<int, 4> probeClip{0, 0, -1, -1};
    SDL_Rect probeScreen{};
    void Note(int kind, const void* texture, std::initializer_list<float> v, SDL_Color color, float x0, float y0,
              float x1, float y1);
    /// A panel kept as a picture: an item that paints a rect opaquely and the items after it that draw
    /// inside that rect only. While they ask for exactly the same draws, the rect's pixels are the same,
    /// whatever lies behind: the picture is copied and they are visited hidden.
    struct KeptPanel {
        const UiGraphic* backdrop = nullptr;
        SDL_Rect rect{};
        int ow = 0, oh = 0;
        std::vector<Mark> marks;       // this frame's, of the backdrop and the items inside it
        std::vector<size_t> itemMarks; // how many of them each item made
        size_t candidate = 0;          // items that have stayed the same for `still` frames
        int still = 0;
        size_t count = 0; // items the picture holds
        bool valid = false;
        SDL_Rect at{}; // the part of `rect` on screen, which the picture holds
        SDL_Texture* picture = nullptr;
        uint64_t usedIn = 0;
    };
    std::vector<KeptPanel> keptPanels;
    /// This frame's runs of kept panels: items [first, last] and their entry; `take` asks for the picture
    /// to be read back once `last` is drawn.
    struct PanelRun {
        size_t first, last;
        size_t kept; // index in keptPanels
        bool use, take;
    };
    std::vector<PanelRun> runs;
    int keptShown = 0; // panels the last frame copied from their pictures
    void FindPanelRuns(size_t from);
    void TakePanelPicture(KeptPanel& kept, size_t count);
    std::vector<int> edgesX, edgesY;
    bool RectsCoverScreen();
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<std::string> captures;
    /// Copies of textures made at the size they are drawn, so steady frames copy pixels one to one.
    struct Prescaled {
        SDL_Texture* source = nullptr;
        SDL_Rect part{};
        int w = 0, h = 0;
        SDL_Texture* scaled = nullptr; // made on the second frame in a row that asks for it
        bool mirrored = false;         // left to right, made at once (CopyMirrored)
        std::vector<uint32_t> pixels;  // a mirrored copy's, when it is drawn on the frame's own pixels
        // A part of a blended copy that is all opaque: drawn without blending, from its own copy, it comes
        // out the same for less.
        SDL_Texture* band = nullptr;
        SDL_Rect bandArea{};
        // An opaque copy whose every row is one colour (a sky's gradient): runs of equal rows, filled
        // instead of copied, which writes the same pixels without reading any.
        struct Rows {
            int top, bottom;
            SDL_Color color;
        };
        std::vector<Rows> rows;
        uint64_t usedIn = 0;           // the frame that last asked for it
    };
    std::vector<Prescaled> prescaled;
    /// Small smoothly scaled pictures of stable textures, in the texture's own format, kept a while
    /// after their last use.
    struct SmoothCopy {
        SDL_Texture* source;
        SDL_Rect part;
        int w, h;
        SDL_Texture* scaled;
        uint64_t usedIn;
        /// Its pixels (w x h), kept when it may be drawn on the frame's own pixels.
        std::vector<uint32_t> pixels;
    };
    std::vector<SmoothCopy> smoothCopies;
    /// The last picture scaled for a copy not kept, this frame: a text's halo and the text itself draw
    /// the same one nine times.
    struct Scaled {
        SDL_Texture* source = nullptr;
        SDL_Rect part{};
        int w = 0, h = 0;
        uint64_t frame = 0;
        std::vector<uint32_t> pixels;
    } lastScaled;
    /// `part` of `texture` scaled to w x h as SDL scales a copy before blending it, into `pixels`, through
    /// one render target kept for it; false on failure.
    bool ScaleIntoScratch(SDL_Texture* texture, const SDL_Rect& part, int w, int h, std::vector<uint32_t>& pixels);
    SDL_Texture* scratch = nullptr;
    int scratchW = 0, scratchH = 0;
    /// Pixel buffers of copies dropped, taken again by new ones.
    std::vector<std::vector<uint32_t>> pixelSpares;
    std::vector<uint32_t> TakePixels();
    void GiveBackPixels(std::vector<uint32_t>&& pixels);
    /// Draws a w x h ARGB picture at `at` on the frame's own pixels with the given colour, alpha and
    /// blending, the bytes SDL gives for a copy of it; false when it cannot be done there.
    bool PictureOnFrame(const uint32_t* picture, const SDL_Rect& at, Uint8 r, Uint8 g, Uint8 b, Uint8 a,
                        SDL_BlendMode blend);
    std::vector<Prescaled::Rows> rowsScratch; // FindUniformRows' runs, before they are kept
    /// The disc particles are drawn with: its small copies outlive a pause between bursts.
    SDL_Texture* particleDisc = nullptr;
    /// UI pictures at their on-screen size (every size a picture is drawn at while it stays in use), with
    /// the band of rows that are wholly opaque, copied without blending.
    struct UiCopy {
        SDL_Texture* source;
        SDL_Rect part;
        int w, h;
        SDL_Texture* scaled;
        uint64_t usedIn;
        SDL_Texture* band = nullptr;
        SDL_Rect bandArea{};
        /// The copy's pixels (w x h), kept when it may be drawn on the frame's own pixels.
        std::vector<uint32_t> pixels;
    };
    std::vector<UiCopy> uiCopies;
    /// Draws the kept copy at `at` on the frame's own pixels with the given colour, alpha and blending,
    /// the bytes SDL would give; false when it cannot be done there (for SDL to draw it).
    bool CopyOnFrame(const UiCopy& copy, const SDL_Rect& at, Uint8 r, Uint8 g, Uint8 b, Uint8 a, SDL_BlendMode blend);
    /// The surface the renderer draws into, when large translucent fills may be blended on its pixels
    /// directly: SDL's software renderer drawing into an ARGB surface of ours, whose blend ours matches.
    SDL_Surface* frame = nullptr;
    void SetFrame(SDL_Surface* surface);
    /// Whether our fill gives SDL's bytes here (tried once on a few hundred pixels).
    static bool BlendsMatchSdl();
    /// The frame's pixels and the clip the next draw gets, with every draw queued before it done, when the
    /// next blend can be done on them directly: drawing into the frame itself, at scale 1, over all of it.
    bool DirectPixels(pixel_blend::Pixels& pixels, pixel_blend::Box& clip);
    bool uiPicture = false; // the quad being drawn is a UI image or label of a stable texture
    CaptureCallback onCapture;
    UiSkip skip;
    bool skipWorldTexts = false;
    bool software = false;
    bool stableTexture = false; // the texture being drawn lives until the caches are invalidated
    bool pendingClear = false;
    SDL_Color clearColor{};
    bool clipOn = false;
    SDL_Rect clipRect{};
    uint64_t frames = 0;
};

bool SdlRenderer::Impl::BlendsMatchSdl() {
    // Over a jumble of colours: a plain colour blended at a few alphas, as Fill draws it, and a picture of
    // every alpha blended by it as it is, tinted, and at an alpha, as UI pictures are copied.
    constexpr int w = 64, h = 4;
    std::vector<uint32_t> back(w * h), picture(w * h);
    uint32_t seed = 12345;
    for (int i = 0; i < w * h; ++i) {
        seed = seed * 1664525u + 1013904223u;
        back[size_t(i)] = seed ^ (seed >> 11);
        picture[size_t(i)] = (uint32_t(i) << 24) | ((seed >> 5) & 0xffffffu);
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(back.data(), w, h, 32, w * 4, kScreenFormat);
    SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    bool same = r != nullptr;
    const std::vector<uint32_t> before = back;
    // SDL's copy of `texture` against ours, the surface's pixels put back after.
    auto check = [&](SDL_Texture* texture, auto&& ours) {
        std::vector<uint32_t> expected = before;
        ours({expected.data(), w, w, h});
        same = same && texture && SDL_RenderCopy(r, texture, nullptr, nullptr) == 0 && SDL_RenderFlush(r) == 0 &&
               back == expected;
        std::copy(before.begin(), before.end(), back.begin()); // the surface keeps pointing at it
    };
    const pixel_blend::Box whole{0, 0, w, h};
    if (same) {
        SDL_Texture* plain = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (plain) {
            const std::vector<uint32_t> colour(w * h, 0x3c91d7u);
            SDL_UpdateTexture(plain, nullptr, colour.data(), w * 4);
            SDL_SetTextureBlendMode(plain, SDL_BLENDMODE_BLEND);
        }
        for (Uint8 a : {Uint8(1), Uint8(77), Uint8(128), Uint8(200), Uint8(254)}) {
            if (plain)
                SDL_SetTextureAlphaMod(plain, a);
            check(plain, [&](pixel_blend::Pixels p) { pixel_blend::FillBlended(p, whole, whole, 0x3c, 0x91, 0xd7, a); });
        }
        SDL_Texture* blended = SDL_CreateTexture(r, kScreenFormat, SDL_TEXTUREACCESS_STATIC, w, h);
        if (blended) {
            SDL_UpdateTexture(blended, nullptr, picture.data(), w * 4);
            SDL_SetTextureBlendMode(blended, SDL_BLENDMODE_BLEND);
        }
        check(blended, [&](pixel_blend::Pixels p) { pixel_blend::CopyBlended(p, whole, whole, picture.data(), w); });
        const SDL_Color mods[] = {{128, 128, 128, 255}, {255, 255, 255, 180}, {40, 200, 255, 99}};
        for (const SDL_Color& m : mods) {
            if (blended) {
                SDL_SetTextureColorMod(blended, m.r, m.g, m.b);
                SDL_SetTextureAlphaMod(blended, m.a);
            }
            check(blended, [&](pixel_blend::Pixels p) {
                pixel_blend::CopyModulated(p, whole, whole, picture.data(), w, m.r, m.g, m.b, m.a);
            });
        }
    }
    if (r)
        SDL_DestroyRenderer(r); // and its textures
    if (surface)
        SDL_FreeSurface(surface);
    return same;
}

void SdlRenderer::Impl::SetFrame(SDL_Surface* surface) {
    static const bool match = BlendsMatchSdl();
    frame = software && match && surface && surface->format->format == kScreenFormat && !SDL_MUSTLOCK(surface)
                ? surface
                : nullptr;
}

bool SdlRenderer::Impl::DirectPixels(pixel_blend::Pixels& pixels, pixel_blend::Box& clip) {
    if (!frame || SDL_GetRenderTarget(renderer) != nullptr)
        return false;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer, &sx, &sy);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    if (sx != 1 || sy != 1 || viewport.x != 0 || viewport.y != 0 || viewport.w != frame->w || viewport.h != frame->h)
        return false;
    ClearIfPending();
    if (SDL_RenderFlush(renderer) != 0)
        return false;
    pixels = {static_cast<uint32_t*>(frame->pixels), frame->pitch / 4, frame->w, frame->h};
    clip = clipOn ? pixel_blend::Box{clipRect.x, clipRect.y, clipRect.w, clipRect.h}
                  : pixel_blend::Box{0, 0, frame->w, frame->h};
    return true;
}

SdlRenderer::SdlRenderer(Engine& engine, SDL_Renderer* renderer)
    : impl_(std::make_unique<Impl>(engine, renderer)) {}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::Render() {
    Draw();
    // Captures read the frame just drawn, before presenting leaves the back buffer undefined.
    if (!impl_->captures.empty()) {
        std::vector<std::string> paths;
        paths.swap(impl_->captures);
        for (const std::string& path : paths) {
            const bool ok = impl_->WritePng(path);
            if (impl_->onCapture)
                impl_->onCapture(path, ok);
        }
    }
    SDL_RenderPresent(impl_->renderer);
}

void SdlRenderer::Draw() {
    impl_->Draw();
}

void SdlRenderer::SetFrame(SDL_Surface* surface) {
    impl_->SetFrame(surface);
}

bool SdlRenderer::DrawsOnFrame() const {
    return impl_->frame != nullptr;
}

bool SdlRenderer::CaptureScreenshot(const std::string& path) {
    if (path.empty()) {
        impl_->engine.log().Write(LogLevel::WARNING, "Screenshot refused: empty path");
        return false;
    }
    impl_->captures.push_back(path);
    return true;
}

void SdlRenderer::SetCaptureCallback(CaptureCallback callback) {
    impl_->onCapture = std::move(callback);
}

bool SdlRenderer::WritePng(const std::string& path) {
    return impl_->WritePng(path);
}

void SdlRenderer::SetKeepMirroredCopies(bool on) {
    impl_->keepMirrored = on;
}

void SdlRenderer::InvalidateTextures() {
    impl_->DropPrescaled();
    impl_->textures.Invalidate();
    impl_->texts.Invalidate();
}

Image SdlRenderer::ReadPixels() {
    return impl_->ReadPixels();
}

int SdlRenderer::KeptPanelsDrawn() const {
    return impl_->keptShown;
}

void SdlRenderer::SetSkip(UiSkip skip) {
    impl_->skip = std::move(skip);
}

void SdlRenderer::SetSkipWorldTexts(bool skip) {
    impl_->skipWorldTexts = skip;
}

namespace {

UiRect ScreenBox(const Affine2& toScreen, const UiRect& r) {
    const Vec2 corners[] = {toScreen.Apply({r.x, r.y}), toScreen.Apply({r.xMax(), r.y}),
                            toScreen.Apply({r.x, r.yMax()}), toScreen.Apply({r.xMax(), r.yMax()})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace

std::vector<DrawnUiItem> SdlRenderer::DescribeUi() {
    Impl& m = *impl_;
    m.engine.ui().UpdateLayout();
    m.uiItems.clear();
    m.collector.out = &m.uiItems;
    m.engine.ui().Traverse(m.collector);
    const size_t cover = m.CoveringUiItem();
    std::vector<DrawnUiItem> out;
    out.reserve(m.uiItems.size());
    for (size_t i = 0; i < m.uiItems.size(); ++i) {
        const UiNode& node = m.uiItems[i].node;
        UiGraphic& graphic = *m.uiItems[i].graphic;
        if (m.skip && m.skip(graphic))
            continue;
        DrawnUiItem d;
        d.object = node.object;
        d.graphic = &graphic;
        d.canvas = node.canvas;
        d.rect = ScreenBox(node.toScreen, node.frame.rect());
        d.clipped = node.clipped;
        d.clip = node.clip;
        const Color c = graphic.drawColor();
        d.color = {c.r, c.g, c.b, c.a * node.alpha};
        d.receivesRaycasts = graphic.raycastTarget() && node.receivesRaycasts;
        d.hidden = cover < m.uiItems.size() && i < cover;
        d.opaque = d.color.a >= 0.99f;
        if (auto* text = dynamic_cast<UiText*>(&graphic)) {
            d.isText = true;
            const Impl::PlacedText placed = m.PlaceText(node, *text);
            const float s = node.canvasScale;
            d.fontSize = float(placed.pixelSize) / s;
            if (placed.label && placed.label->texture) {
                const SdlTextCache::Label& l = *placed.label;
                const UiRect& b = placed.box;
                d.textRect = ScreenBox(node.toScreen, b);
                // A halo paints around the glyphs.
                const float o = placed.halo;
                d.halo = o * s;
                const UiRect ink{b.x + float(l.inkX) / s - o, b.yMax() - float(l.inkY + l.inkHeight) / s - o,
                                 float(l.inkWidth) / s + 2 * o, float(l.inkHeight) / s + 2 * o};
                d.inkRect = ScreenBox(node.toScreen, ink);
                d.lines = l.lines;
                d.lineSkip = float(l.lineSkip) / s * LinearScale(node.toScreen);
            }
        }
        out.push_back(d);
    }
    return out;
}

namespace {

/// Where a world text is drawn: its label rendered at the camera's zoom only (a scale tween then
/// stretches the texture instead of rendering the text again every frame) and its box in the text's
/// own units, centred on its origin's height. False when there is nothing to draw.
struct WorldTextPlace {
    const SdlTextCache::Label* label = nullptr;
    int px = 0;
    float unitsPerPixel = 0, x = 0, w = 0, h = 0;
    Affine2 toScreen;
};

bool PlaceWorldText(SdlTextCache& texts, const WorldText& text, const Affine2& worldToScreen, float k,
                    WorldTextPlace& place) {
    if (text.color().a <= 0 || text.size() <= 0)
        return false;
    place.px = std::max(1, int(std::lround(text.size() * k)));
    place.label = &texts.Get(text.text(), place.px, text.bold(), 0, AlignIndex(text.alignment()));
    if (!place.label->texture)
        return false;
    place.unitsPerPixel = text.size() / float(place.px);
    place.w = float(place.label->width) * place.unitsPerPixel;
    place.h = float(place.label->height) * place.unitsPerPixel;
    place.x = text.alignment() == TextAlign::LEFT     ? 0
              : text.alignment() == TextAlign::CENTER ? -place.w * 0.5f
                                                      : -place.w;
    place.toScreen = worldToScreen * WorldAffine(text.transform());
    return true;
}

} // namespace

std::vector<DrawnWorldItem> SdlRenderer::DescribeWorld() {
    Impl& m = *impl_;
    std::vector<DrawnWorldItem> out;
    Camera* camera = Camera::main();
    if (!camera)
        return out;
    m.GatherWorld();
    const Affine2 worldToScreen = camera->WorldToScreen(m.engine.screenWidth(), m.engine.screenHeight());
    const float k = camera->PixelsPerUnit(m.engine.screenHeight());
    for (const DrawItem& item : m.items) {
        if (item.kind == 2) {
            const auto& text = *static_cast<WorldText*>(item.component);
            WorldTextPlace p;
            if (!PlaceWorldText(m.texts, text, worldToScreen, k, p))
                continue;
            const SdlTextCache::Label& l = *p.label;
            const float u = p.unitsPerPixel, x = p.x, w = p.w, h = p.h;
            const int px = p.px;
            const Affine2& toScreen = p.toScreen;
            DrawnWorldItem d;
            d.object = &text.object();
            d.order = text.sortingOrder();
            d.rect = ScreenBox(toScreen, {x, -h * 0.5f, w, h});
            d.isText = true;
            d.text = text.text();
            const float o = WorldHalo(text, toScreen);
            d.inkRect = ScreenBox(toScreen, {x + float(l.inkX) * u - o, h * 0.5f - float(l.inkY + l.inkHeight) * u - o,
                                             float(l.inkWidth) * u + 2 * o, float(l.inkHeight) * u + 2 * o});
            d.halo = ScreenBox(toScreen, {0, 0, o, o}).width;
            d.color = text.color();
            d.pixelSize = px;
            out.push_back(d);
            continue;
        }
        if (item.kind != 0)
            continue;
        const auto& sprite = *static_cast<SpriteRenderer*>(item.component);
        if (sprite.color().a <= 0)
            continue;
        const SdlTextureCache::Sprite& native = m.textures.Describe(sprite.sprite());
        const float wu = float(native.width) / native.pixelsPerUnit,
                    hu = float(native.height) / native.pixelsPerUnit;
        const UiRect rect{-native.pivot.x * wu, -(1 - native.pivot.y) * hu, wu, hu};
        DrawnWorldItem d;
        d.object = &sprite.object();
        d.sprite = sprite.sprite();
        d.order = sprite.sortingOrder();
        d.rect = ScreenBox(worldToScreen * WorldAffine(sprite.transform()), rect);
        d.color = sprite.color();
        out.push_back(d);
    }
    return out;
}

// ---- frame ----

void SdlRenderer::Impl::Draw() {
    ++frames;
    SetClip(false, {});
    // The UI is laid out and gathered first, so a full-screen opaque panel can spare drawing all
    // that it hides.
    UiSystem& ui = engine.ui();
    ui.UpdateLayout();
    uiItems.clear();
    collector.out = &uiItems;
    ui.Traverse(collector);
    // The first frame's art and texts are made side by side on helper threads, not one at a time as drawn.
    if (frames == 1) {
        PrefetchTexts(); // first: the text boxes are wanted before the world is drawn
        textures.Prefetch(engine);
    }
    const size_t cover = CoveringUiItem();
    const bool covered = cover < uiItems.size();
    const size_t first = covered ? cover : 0;

    Camera* camera = Camera::main();
    const Color bg = camera ? camera->backgroundColor() : Color{0, 0, 0, 1};
    clearColor = {Channel(bg.r), Channel(bg.g), Channel(bg.b), 255};
    pendingClear = !covered;
    hidden = covered;
    if (camera)
        DrawWorld(*camera);
    ClearIfPending();

    if (software)
        FindPanelRuns(first);
    else
        runs.clear();
    size_t r = 0;
    keptShown = 0;
    for (size_t i = 0; i < uiItems.size(); ++i) {
        hidden = i < first;
        drawing = i;
        const PanelRun* run = r < runs.size() && runs[r].first <= i ? &runs[r] : nullptr;
        if (run && run->use) {
            if (i == run->first) {
                KeptPanel& kept = keptPanels[run->kept];
                SetClip(false, {});
                SDL_RenderCopy(renderer, kept.picture, nullptr, &kept.at);
                ++keptShown;
            }
            hidden = true;
        }
        // An item wholly under an opaque rect drawn later would be painted over.
        if (!hidden && software && !probed[i].empty &&
            std::any_of(occluders.begin(), occluders.end(),
                        [&](const Occluder& o) { return o.item > i && Inside(probed[i].box, o.rect); }))
            hidden = true;
        Visit(uiItems[i].node, *uiItems[i].graphic);
        if (run && i == run->last) {
            if (run->take)
                TakePanelPicture(keptPanels[run->kept], run->last + 1 - run->first);
            ++r;
        }
    }
    hidden = false;
    drawing = kWorld;
    SetClip(false, {});

    texts.EndFrame();
    DropUnusedPrescaled();
    if (frames % 600 == 0)
        textures.Sweep();
}

void SdlRenderer::Impl::PrefetchTexts() {
    std::vector<SdlTextCache::Wanted> wanted;
    for (const UiItem& item : uiItems) {
        const auto* text = dynamic_cast<const UiText*>(item.graphic);
        if (!text || text->text().empty() || text->drawColor().a * item.node.alpha <= 0.002f)
            continue;
        float halo = 0;
        wanted.push_back(LabelOf(item.node, *text, &halo));
        wanted.back().text = text->text();
    }
    texts.Prefetch(std::move(wanted));
}

namespace {
// Opaque rects smaller than this cut too little out of what lies below them to be worth the pieces.
constexpr int kOccluderPixels = 128 * 128;
} // namespace

size_t SdlRenderer::Impl::CoveringUiItem() {
    // From the top down: the first item found that covers the screen by itself is the last one drawn
    // that does.
    probing = true;
    probeScreen = {0, 0, 0, 0};
    SDL_GetRendererOutputSize(renderer, &probeScreen.w, &probeScreen.h);
    occluders.clear();
    marks.clear();
    probed.assign(uiItems.size(), Probed{});
    size_t cover = uiItems.size();
    for (size_t i = uiItems.size(); i-- > 0;) {
        opaqueRects.clear();
        Probed& item = probed[i];
        probingItem = i;
        item.marksFrom = marks.size();
        probeCovers = false;
        probeClip = {0, 0, -1, -1};
        Visit(uiItems[i].node, *uiItems[i].graphic);
        item.marksTo = marks.size();
        item.opaque = int(opaqueRects.size());
        if (!opaqueRects.empty())
            item.rect = opaqueRects[0];
        if (!opaqueRects.empty() && RectsCoverScreen()) {
            cover = i;
            break;
        }
        for (const SDL_Rect& r : opaqueRects)
            if (r.w * r.h >= kOccluderPixels)
                occluders.push_back({r, i});
    }
    probing = false;
    return cover;
}

void SdlRenderer::Impl::Note(int kind, const void* texture, std::initializer_list<float> v, SDL_Color color,
                             float x0, float y0, float x1, float y1) {
    Mark mark{kind, texture, {}, color, probeClip};
    std::copy_n(v.begin(), std::min(v.size(), mark.v.size()), mark.v.begin());
    marks.push_back(mark);
    Probed& item = probed[probingItem];
    if (kind == 0 && texture && !stableTexture)
        item.keepable = false; // a pixel image's texture may be uploaded anew under the same pointer
    if (!(x0 > -1e6f && y0 > -1e6f && x1 < 1e6f && y1 < 1e6f)) {
        item.keepable = false;
        return;
    }
    // A pixel to spare on each side, whatever the rounding of the way it is drawn.
    const int bx = int(std::floor(x0)) - 1, by = int(std::floor(y0)) - 1;
    SDL_Rect box{bx, by, int(std::ceil(x1)) + 1 - bx, int(std::ceil(y1)) + 1 - by};
    // Only what lands on screen (and inside the clip) can be drawn.
    if (!SDL_IntersectRect(&box, &probeScreen, &box))
        return;
    if (probeClip[2] >= 0) {
        const SDL_Rect clip{probeClip[0], probeClip[1], probeClip[2], probeClip[3]};
        if (!SDL_IntersectRect(&box, &clip, &box))
            return;
    }
    if (item.empty)
        item.box = box;
    else
        SDL_UnionRect(&item.box, &box, &item.box);
    item.empty = false;
}

namespace {
// Panels smaller than this are cheap to draw anyway.
constexpr int kPanelPixels = 64 * 64;

} // namespace

void SdlRenderer::Impl::FindPanelRuns(size_t from) {
    runs.clear();
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0)
        return;
    const size_t n = uiItems.size();
    for (size_t p = from; p < n; ++p) {
        // A backdrop paints one rect opaquely with one draw.
        const Probed& backdrop = probed[p];
        if (backdrop.opaque != 1 || backdrop.marksTo - backdrop.marksFrom != 1 ||
            backdrop.rect.w * backdrop.rect.h < kPanelPixels)
            continue;
        const SDL_Rect screen{0, 0, ow, oh};
        SDL_Rect area{};
        if (!SDL_IntersectRect(&backdrop.rect, &screen, &area))
            continue;
        size_t q = p;
        while (q + 1 < n && probed[q + 1].keepable && (probed[q + 1].empty || Inside(probed[q + 1].box, area)))
            ++q;
        if (q == p)
            continue;
        const UiGraphic* graphic = uiItems[p].graphic;
        size_t k = 0;
        while (k < keptPanels.size() && keptPanels[k].backdrop != graphic)
            ++k;
        if (k == keptPanels.size()) {
            keptPanels.emplace_back();
            keptPanels.back().backdrop = graphic;
        }
        KeptPanel& kept = keptPanels[k];
        const SDL_Rect& rect = backdrop.rect;
        // The items, from the backdrop on, that ask for the same draws as in the frame before.
        size_t same = 0;
        if (kept.rect.x == rect.x && kept.rect.y == rect.y && kept.rect.w == rect.w && kept.rect.h == rect.h &&
            kept.ow == ow && kept.oh == oh) {
            size_t at = 0;
            for (size_t i = p; i <= q && i - p < kept.itemMarks.size(); ++i) {
                const size_t first = probed[i].marksFrom, count = probed[i].marksTo - first;
                if (kept.itemMarks[i - p] != count || !std::equal(marks.begin() + std::ptrdiff_t(first),
                                                                  marks.begin() + std::ptrdiff_t(first + count),
                                                                  kept.marks.begin() + std::ptrdiff_t(at)))
                    break;
                at += count;
                ++same;
            }
        }
        kept.rect = rect;
        kept.ow = ow;
        kept.oh = oh;
        kept.usedIn = frames;
        kept.marks.clear();
        kept.itemMarks.clear();
        for (size_t i = p; i <= q; ++i) {
            kept.marks.insert(kept.marks.end(), marks.begin() + std::ptrdiff_t(probed[i].marksFrom),
                              marks.begin() + std::ptrdiff_t(probed[i].marksTo));
            kept.itemMarks.push_back(probed[i].marksTo - probed[i].marksFrom);
        }
        if (kept.valid && same < kept.count)
            kept.valid = false;
        if (kept.valid) {
            runs.push_back({p, p + kept.count - 1, k, true, false});
        } else {
            // The picture keeps the items that have stayed the same a while (the backdrop and at least one
            // more), not a panel that changes every frame; what changes is drawn over it.
            if (same >= 2 && kept.candidate >= 2 && same >= kept.candidate) {
                ++kept.still;
            } else {
                kept.candidate = same;
                kept.still = 1;
            }
            if (kept.candidate >= 2 && kept.still >= kStillFrames)
                runs.push_back({p, p + kept.candidate - 1, k, false, true});
        }
        // A backdrop that changes leaves the panels inside it to be kept on their own.
        if (kept.valid || kept.candidate >= 2)
            p = q;
    }
}

void SdlRenderer::Impl::TakePanelPicture(KeptPanel& kept, size_t count) {
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0)
        return;
    const SDL_Rect screen{0, 0, ow, oh};
    SDL_Rect at{};
    if (!SDL_IntersectRect(&kept.rect, &screen, &at))
        return;
    int pw = 0, ph = 0;
    if (kept.picture && (SDL_QueryTexture(kept.picture, nullptr, nullptr, &pw, &ph) != 0 || pw != at.w || ph != at.h)) {
        SDL_DestroyTexture(kept.picture);
        kept.picture = nullptr;
    }
    if (!kept.picture) {
        kept.picture = SDL_CreateTexture(renderer, kScreenFormat, SDL_TEXTUREACCESS_STATIC, at.w, at.h);
        if (!kept.picture)
            return;
        SDL_SetTextureBlendMode(kept.picture, SDL_BLENDMODE_NONE);
    }
    bandPixels.resize(size_t(at.w) * size_t(at.h));
    if (SDL_RenderReadPixels(renderer, &at, kScreenFormat, bandPixels.data(), at.w * 4) != 0 ||
        SDL_UpdateTexture(kept.picture, nullptr, bandPixels.data(), at.w * 4) != 0)
        return;
    kept.at = at;
    kept.count = count;
    kept.valid = true;
}

bool SdlRenderer::Impl::RectsCoverScreen() {
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0 || ow <= 0 || oh <= 0)
        return false;
    // Exact: the rects' edges cut the screen into cells, and every cell must lie inside some rect.
    edgesX.assign({0, ow});
    edgesY.assign({0, oh});
    for (const SDL_Rect& r : opaqueRects) {
        for (int x : {r.x, r.x + r.w})
            if (x > 0 && x < ow)
                edgesX.push_back(x);
        for (int y : {r.y, r.y + r.h})
            if (y > 0 && y < oh)
                edgesY.push_back(y);
    }
    std::sort(edgesX.begin(), edgesX.end());
    edgesX.erase(std::unique(edgesX.begin(), edgesX.end()), edgesX.end());
    std::sort(edgesY.begin(), edgesY.end());
    edgesY.erase(std::unique(edgesY.begin(), edgesY.end()), edgesY.end());
    for (size_t j = 0; j + 1 < edgesY.size(); ++j)
        for (size_t i = 0; i + 1 < edgesX.size(); ++i) {
            const int x = edgesX[i], y = edgesY[j];
            const bool inside = std::any_of(opaqueRects.begin(), opaqueRects.end(), [&](const SDL_Rect& r) {
                return r.x <= x && r.y <= y && x < r.x + r.w && y < r.y + r.h;
            });
            if (!inside)
                return false;
        }
    return true;
}

void SdlRenderer::Impl::ClearIfPending() {
    if (!pendingClear)
        return;
    pendingClear = false;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, clearColor.r, clearColor.g, clearColor.b, 255);
    SDL_RenderClear(renderer);
}

namespace {

// Small scaled pictures (a sprite pulsing through a few sizes comes back to each of them) are kept a
// while after their last use: well within the time a label's texture outlives its own (sprites' live
// until the caches are invalidated, which drops these too), so none outlives its source.
constexpr uint64_t kKeptCopyFrames = 100;
static_assert(kKeptCopyFrames < SdlTextCache::kKeepFrames);
constexpr int kKeptCopyPixels = 256 * 256;
// Particles up to this many pixels across keep their copies (at most ~2.8 MB for every size).
constexpr int kLastingDisc = 128;
} // namespace

void SdlRenderer::Impl::DropUnusedPrescaled() {
    // A large copy not drawn this frame is stale (the camera moved, the sprite turned or was hidden).
    RemoveStale(
        prescaled,
        [&](const Prescaled& p) {
            return p.usedIn != frames && (p.w * p.h > kKeptCopyPixels || frames - p.usedIn > kKeptCopyFrames);
        },
        [&](Prescaled& p) {
            Recycle(p.scaled);
            Recycle(p.band);
            GiveBackPixels(std::move(p.pixels));
        });
    RemoveStale(
        smoothCopies,
        [&](const SmoothCopy& c) {
            // A burst shrinks its particles through every size up to its largest: those copies are few
            // and small, and kept for the next burst however long it takes to come.
            const bool lasting = c.source == particleDisc && c.w <= kLastingDisc && c.h <= kLastingDisc;
            return !lasting && frames - c.usedIn > kKeptCopyFrames;
        },
        [&](SmoothCopy& c) {
            Recycle(c.scaled);
            GiveBackPixels(std::move(c.pixels));
        });
    // A sprite's pose not asked for this frame has moved or gone; a copy is kept a while, for a prop
    // set back in place (a try set up again).
    RemoveStale(
        turned,
        [&](const Turned& t) { return t.usedIn != frames && (!t.copy || frames - t.usedIn > kKeptCopyFrames); },
        [&](Turned& t) { Recycle(t.copy); });
    RemoveStale(
        halos, [&](const Halo& h) { return frames - h.usedIn > kKeptCopyFrames; },
        [&](Halo& h) { ReturnHaloPicture(h.picture); });
    RemoveStale(
        plains, [&](const Plain& p) { return frames - p.usedIn > kKeptCopyFrames; },
        [&](Plain& p) { Recycle(p.texture); });
    RemoveStale(
        keptPanels, [&](const KeptPanel& k) { return frames - k.usedIn > kKeptCopyFrames; },
        [&](KeptPanel& k) {
            if (k.picture)
                SDL_DestroyTexture(k.picture);
        });
    RemoveStale(
        uiCopies, [&](const UiCopy& c) { return frames - c.usedIn > kKeptCopyFrames; },
        [&](UiCopy& c) {
            Recycle(c.scaled);
            Recycle(c.band);
            GiveBackPixels(std::move(c.pixels));
        });
    TrimSpares();
}

namespace {
// Spares kept: how long unused, how large one may be, and how many in all.
constexpr uint64_t kSpareFrames = 600;
constexpr size_t kSparePixels = 512 * 512;
constexpr size_t kSpares = 96;
} // namespace

SDL_Texture* SdlRenderer::Impl::TakeTexture(Uint32 format, int access, int w, int h) {
    for (size_t i = 0; i < spares.size(); ++i) {
        const Spare& s = spares[i];
        if (s.format == format && s.access == access && s.w == w && s.h == h) {
            SDL_Texture* t = s.texture;
            spares[i] = spares.back();
            spares.pop_back();
            return t;
        }
    }
    return SDL_CreateTexture(renderer, format, access, w, h);
}

void SdlRenderer::Impl::Recycle(SDL_Texture* texture) {
    if (!texture)
        return;
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    if (SDL_QueryTexture(texture, &format, &access, &w, &h) != 0 || size_t(w) * size_t(h) > kSparePixels) {
        SDL_DestroyTexture(texture);
        return;
    }
    if (spares.capacity() < kSpares)
        spares.reserve(kSpares);
    if (spares.size() >= kSpares) {
        // Full: the one unused longest goes.
        auto oldest = std::min_element(spares.begin(), spares.end(),
                                       [](const Spare& a, const Spare& b) { return a.since < b.since; });
        SDL_DestroyTexture(oldest->texture);
        *oldest = spares.back();
        spares.pop_back();
    }
    spares.push_back({texture, format, access, w, h, frames});
}

void SdlRenderer::Impl::TrimSpares() {
    RemoveStale(
        spares, [&](const Spare& s) { return frames - s.since > kSpareFrames; },
        [](Spare& s) { SDL_DestroyTexture(s.texture); });
}

SDL_Texture* SdlRenderer::Impl::ScaleToSpare(SDL_Texture* texture, const SDL_Rect& part, int w, int h,
                                             bool bucketed) {
    Uint32 format = 0;
    if (SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) != 0)
        return nullptr;
    // Same format, no blending, no colour: SDL scales straight into the target.
    SDL_Texture* spare = CopyInto(format, texture, part, w, h, bucketed);
    if (!spare)
        return nullptr;
    TextureMods::Of(texture).ApplyTo(spare);
    return spare;
}

void SdlRenderer::Impl::CopySmoothlyScaled(SDL_Texture* texture, const SDL_Rect& part, const SDL_FRect& to,
                                           const SDL_Rect& at) {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    SDL_ScaleMode scaling = SDL_ScaleModeNearest;
    SDL_GetTextureScaleMode(texture, &scaling);
    const auto [r, g, b, a, blend] = TextureMods::Of(texture);
    Uint32 format = 0;
    SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
    const bool onSurface = at.x >= 0 && at.y >= 0 && at.x + at.w <= ow && at.y + at.h <= oh;
    const bool inside = onSurface && (!clipOn || (clipRect.x <= at.x && clipRect.y <= at.y &&
                                                  at.x + at.w <= clipRect.x + clipRect.w &&
                                                  at.y + at.h <= clipRect.y + clipRect.h));
    // Drawn on the frame's pixels, the scaled picture is never blitted by SDL, which remakes a picture's
    // blit mapping (an allocation) whenever its tint or its target changes; it is scaled in one kept
    // target, so its source keeps its mapping too.
    const bool onFrame = frame && format == kScreenFormat && size_t(at.w) * size_t(at.h) <= kSparePixels &&
                         (blend == SDL_BLENDMODE_BLEND || (blend == SDL_BLENDMODE_NONE && (r & g & b & a) == 255));
    // SDL scales the whole copy, then blends it, where the copy is inside the screen and not cut by the
    // clip (whose edge would move its sampling); past the screen's edge it scales the whole copy into a
    // temporary picture of its own and blends that, clipped: the same as a whole copy drawn so.
    // (the temporary picture is scaled as the texture asks, smoothly or not).
    if (!(software && at.w > 0 && at.h > 0 && (at.w != part.w || at.h != part.h) &&
          ((scaling != SDL_ScaleModeNearest && inside) || !onSurface))) {
        SDL_RenderCopyF(renderer, texture, &part, &to);
        return;
    }
    // A small one of a stable texture is kept: drawing into a picture again would cost SDL an
    // allocation at its next copy, besides the scaling.
    const bool keep = stableTexture && at.w * at.h <= kKeptCopyPixels;
    SmoothCopy* kept = nullptr;
    if (keep)
        for (SmoothCopy& c : smoothCopies)
            if (c.source == texture && c.w == at.w && c.h == at.h && c.part.x == part.x && c.part.y == part.y &&
                c.part.w == part.w && c.part.h == part.h) {
                kept = &c;
                break;
            }
    if (kept)
        kept->usedIn = frames;
    if (onFrame) {
        const bool same = lastScaled.source == texture && lastScaled.frame == frames && lastScaled.w == at.w &&
                          lastScaled.h == at.h && lastScaled.part.x == part.x && lastScaled.part.y == part.y &&
                          lastScaled.part.w == part.w && lastScaled.part.h == part.h;
        const uint32_t* picture = kept ? (kept->pixels.empty() ? nullptr : kept->pixels.data())
                                       : (!keep && same ? lastScaled.pixels.data() : nullptr);
        if (!picture && !kept) {
            std::vector<uint32_t>* into = &lastScaled.pixels;
            if (keep) {
                smoothCopies.push_back({texture, part, at.w, at.h, nullptr, frames, TakePixels()});
                kept = &smoothCopies.back();
                into = &kept->pixels;
            }
            lastScaled.source = nullptr;
            if (ScaleIntoScratch(texture, part, at.w, at.h, *into)) {
                picture = into->data();
                if (!keep) {
                    lastScaled.source = texture;
                    lastScaled.part = part;
                    lastScaled.w = at.w;
                    lastScaled.h = at.h;
                    lastScaled.frame = frames;
                }
            } else {
                into->clear();
            }
        }
        if (picture && PictureOnFrame(picture, at, r, g, b, a, blend))
            return;
    }
    if (kept && !kept->scaled)
        kept->scaled = ScaleToSpare(texture, part, at.w, at.h, true);
    SDL_Texture* spare = kept ? kept->scaled : ScaleToSpare(texture, part, at.w, at.h, true);
    if (!spare) {
        SDL_RenderCopyF(renderer, texture, &part, &to);
        return;
    }
    SDL_SetTextureColorMod(spare, r, g, b);
    SDL_SetTextureAlphaMod(spare, a);
    SDL_SetTextureBlendMode(spare, blend);
    const SDL_Rect scaled{0, 0, at.w, at.h}; // of a target perhaps larger
    SDL_RenderCopy(renderer, spare, &scaled, &at);
    if (kept)
        return;
    if (keep)
        smoothCopies.push_back({texture, part, at.w, at.h, spare, frames, {}});
    else
        Recycle(spare); // taken again only after a change of target has drawn what is queued
}

std::vector<uint32_t> SdlRenderer::Impl::TakePixels() {
    if (pixelSpares.empty())
        return {};
    std::vector<uint32_t> pixels = std::move(pixelSpares.back());
    pixelSpares.pop_back();
    return pixels;
}

void SdlRenderer::Impl::GiveBackPixels(std::vector<uint32_t>&& pixels) {
    if (pixels.capacity() == 0)
        return;
    if (pixelSpares.capacity() < kSpares)
        pixelSpares.reserve(kSpares);
    if (pixelSpares.size() < kSpares)
        pixelSpares.push_back(std::move(pixels));
}

bool SdlRenderer::Impl::ScaleIntoScratch(SDL_Texture* texture, const SDL_Rect& part, int w, int h,
                                         std::vector<uint32_t>& pixels) {
    if (!scratch || w > scratchW || h > scratchH) {
        if (scratch)
            SDL_DestroyTexture(scratch);
        // Grown in steps, so a few sizes seen early make it large enough for good.
        scratchW = std::max(scratchW, (w + 63) / 64 * 64);
        scratchH = std::max(scratchH, (h + 63) / 64 * 64);
        scratch = SDL_CreateTexture(renderer, kScreenFormat, SDL_TEXTUREACCESS_TARGET, scratchW, scratchH);
        if (!scratch)
            return false;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, scratch) != 0)
        return false;
    // Scaled as SDL scales a copy before it blends it: the source's own colour, alpha and blending set
    // aside, and put back after.
    const TextureMods mods = TextureMods::Of(texture);
    kPlainCopy.ApplyTo(texture);
    const SDL_Rect whole{0, 0, w, h};
    pixels.resize(size_t(w) * size_t(h));
    const bool done = SDL_RenderCopy(renderer, texture, &part, &whole) == 0 &&
                      SDL_RenderReadPixels(renderer, &whole, kScreenFormat, pixels.data(), w * 4) == 0;
    SDL_SetRenderTarget(renderer, previous);
    mods.ApplyTo(texture);
    return done;
}

bool SdlRenderer::Impl::PictureOnFrame(const uint32_t* picture, const SDL_Rect& at, Uint8 r, Uint8 g, Uint8 b,
                                       Uint8 a, SDL_BlendMode blend) {
    const bool plain = (r & g & b & a) == 255;
    if (!(blend == SDL_BLENDMODE_BLEND || (blend == SDL_BLENDMODE_NONE && plain)))
        return false;
    pixel_blend::Pixels pixels;
    pixel_blend::Box clip;
    if (!DirectPixels(pixels, clip))
        return false;
    const pixel_blend::Box box{at.x, at.y, at.w, at.h};
    if (blend == SDL_BLENDMODE_NONE)
        pixel_blend::CopyPlain(pixels, box, clip, picture, at.w);
    else if (plain)
        pixel_blend::CopyBlended(pixels, box, clip, picture, at.w);
    else
        pixel_blend::CopyModulated(pixels, box, clip, picture, at.w, r, g, b, a);
    return true;
}

bool SdlRenderer::Impl::TurnedFromCopy(SDL_Texture* texture, Vec2 tl, Vec2 ex, Vec2 ey, float u0, float v0,
                                       float u1, float v1, SDL_Color color) {
    const float xs[] = {tl.x, tl.x + ex.x, tl.x + ey.x, tl.x + ex.x + ey.x};
    const float ys[] = {tl.y, tl.y + ex.y, tl.y + ey.y, tl.y + ex.y + ey.y};
    const float minX = *std::min_element(xs, xs + 4), maxX = *std::max_element(xs, xs + 4);
    const float minY = *std::min_element(ys, ys + 4), maxY = *std::max_element(ys, ys + 4);
    if (!(minX > -1e6f && maxX < 1e6f && minY > -1e6f && maxY < 1e6f))
        return false;
    const int x = int(std::floor(minX)), y = int(std::floor(minY));
    const int w = int(std::ceil(maxX)) - x, h = int(std::ceil(maxY)) - y;
    if (w <= 0 || h <= 0 || size_t(w) * size_t(h) > kSparePixels)
        return false;
    // Whole pixels apart, so the copy's triangles cover the very pixels they would on screen.
    const Vec2 offset{tl.x - float(x), tl.y - float(y)};
    auto same = [](Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; };
    Turned* entry = nullptr;
    for (Turned& t : turned)
        if (t.source == texture && t.x == x && t.y == y && t.w == w && t.h == h && same(t.ex, ex) &&
            same(t.ey, ey) && same(t.offset, offset) && t.u0 == u0 && t.v0 == v0 && t.u1 == u1 && t.v1 == v1 &&
            t.color.r == color.r && t.color.g == color.g && t.color.b == color.b && t.color.a == color.a) {
            entry = &t;
            break;
        }
    // Triangles that make an upright rect (a sprite turned by a multiple of a right angle) are drawn by
    // SDL's software renderer as a flipped or scaled copy, through temporary surfaces it makes and frees
    // at every draw: such a pose costs no more as a copy made at once, and nothing from then on.
    const Vec2 corner = tl + ex, across = tl + ey;
    const bool drawnAsRect = (corner.y == tl.y && across.x == tl.x) || (corner.x == tl.x && across.y == tl.y);
    if (!entry) {
        // The first ask is drawn as it is; the copy is made if the next frame asks the same.
        if (turned.capacity() < 64)
            turned.reserve(64);
        turned.push_back({texture, ex, ey, offset, u0, v0, u1, v1, color, x, y, w, h, nullptr, frames, 1});
        if (!drawnAsRect)
            return false;
        entry = &turned.back();
    } else {
        if (entry->usedIn == frames)
            return false; // twice in one frame: each drawn as it is
        entry->usedIn = frames;
    }
    // Made only for a sprite that has stayed put a while (a prop, not a sprite pausing mid-motion), so
    // copies are not made to be dropped a frame later.
    if (!entry->copy && !drawnAsRect && ++entry->still < kStillFrames)
        return false;
    if (!entry->copy) {
        SDL_Texture* copy = TakeTexture(SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        SDL_Texture* previous = SDL_GetRenderTarget(renderer);
        if (!copy || SDL_SetRenderTarget(renderer, copy) != 0) {
            Recycle(copy);
            return false;
        }
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        shifted.assign(vertices.begin(), vertices.end());
        for (SDL_Vertex& v : shifted) {
            v.position.x -= float(x);
            v.position.y -= float(y);
        }
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_GetTextureBlendMode(texture, &blend);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(renderer, texture, shifted.data(), int(shifted.size()), indices.data(), int(indices.size()));
        SDL_SetTextureBlendMode(texture, blend);
        SDL_SetRenderTarget(renderer, previous);
        SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
        entry->copy = copy;
    }
    if (!hidden) {
        const SDL_Rect at{x, y, w, h};
        SDL_RenderCopy(renderer, entry->copy, nullptr, &at);
    }
    return true;
}

bool SdlRenderer::Impl::DrawHalo(const SdlTextCache::Label& text, const Affine2& m, const UiRect& box, float o,
                                 SDL_Color color) {
    SDL_Texture* label = text.texture;
    if (probing) {
        const Vec2 a = m.Apply({box.x - o, box.y - o}), b = m.Apply({box.xMax() + o, box.yMax() + o});
        Note(1, label, {m.a, m.b, m.c, m.d, m.tx, m.ty, box.x, box.y, box.width, box.height, o}, color,
             std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
        return true;
    }
    if (!software || m.b != 0 || m.c != 0 || !(m.a > 0) || !(m.d < 0) || color.a == 0)
        return false;
    int lw = 0, lh = 0;
    if (SDL_QueryTexture(label, nullptr, nullptr, &lw, &lh) != 0 || lw <= 0 || lh <= 0)
        return false;
    const SDL_Rect src{0, 0, lw, lh};
    // Where each of the eight copies would land, as CopyUiPicture places them.
    std::array<SDL_Rect, 8> at{};
    int x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * 0.25f * 3.14159265f;
        const float lx = box.x + o * std::cos(a), ly = box.y + o * std::sin(a);
        const SDL_FRect dst{m.a * lx + m.tx, m.d * (ly + box.height) + m.ty, box.width * m.a, box.height * -m.d};
        at[size_t(i)] = UiPictureRect(src, dst);
        x0 = std::min(x0, at[size_t(i)].x), y0 = std::min(y0, at[size_t(i)].y);
        x1 = std::max(x1, at[size_t(i)].x + at[size_t(i)].w), y1 = std::max(y1, at[size_t(i)].y + at[size_t(i)].h);
    }
    const int w = at[0].w, h = at[0].h;
    if (w <= 0 || h <= 0 || size_t(x1 - x0) * size_t(y1 - y0) > 1024 * 1024)
        return false;
    std::array<int, 16> offsets{};
    for (size_t i = 0; i < 8; ++i)
        offsets[2 * i] = at[i].x - x0, offsets[2 * i + 1] = at[i].y - y0;
    Halo* kept = nullptr;
    for (Halo& c : halos)
        if (c.label == label && c.w == w && c.h == h && c.offsets == offsets && c.color.r == color.r &&
            c.color.g == color.g && c.color.b == color.b && c.color.a == color.a) {
            kept = &c;
            break;
        }
    if (!kept) {
        // The glyphs' coverage at their size on screen. Drawn one to one, it is the label's own alpha;
        // else it is read back once, scaled as into a target of its own size (the copy replaces every
        // pixel it covers), from the top left of a kept one.
        bandPixels.resize(size_t(w) * size_t(h));
        const SDL_Surface* own = text.picture;
        if (own && own->w == w && own->h == h && own->format->format == kScreenFormat && !SDL_MUSTLOCK(own)) {
            for (int y = 0; y < h; ++y)
                std::memcpy(&bandPixels[size_t(y) * size_t(w)], static_cast<const Uint8*>(own->pixels) + y * own->pitch,
                            size_t(w) * 4);
        } else if (!ReadGlyphs(label, src, w, h)) {
            return false;
        }
        // Eight blends of one colour over a pixel leave of what lay below the product of what each let
        // through: the picture's alpha is what that leaves covered.
        const int pw = x1 - x0, ph = y1 - y0;
        haloThrough.assign(size_t(pw) * size_t(ph), 1.0f);
        for (size_t i = 0; i < 8; ++i)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const float cover = float(bandPixels[size_t(y) * size_t(w) + size_t(x)] >> 24) / 255.0f *
                                        float(color.a) / 255.0f;
                    haloThrough[size_t(y + offsets[2 * i + 1]) * size_t(pw) + size_t(x + offsets[2 * i])] *= 1 - cover;
                }
        haloPixels.resize(haloThrough.size());
        const Uint32 rgb = (Uint32(color.r) << 16) | (Uint32(color.g) << 8) | Uint32(color.b);
        for (size_t i = 0; i < haloThrough.size(); ++i)
            haloPixels[i] = (Uint32(std::lround((1 - haloThrough[i]) * 255)) << 24) | rgb;
        // A label that fades or pulses asks for a new halo every frame: the one it had before, not drawn
        // this frame, gives its picture over when it is large enough, instead of a new one being made.
        for (Halo& c : halos) {
            int cw = 0, ch = 0;
            if (c.label == label && c.usedIn != frames &&
                SDL_QueryTexture(c.picture, nullptr, nullptr, &cw, &ch) == 0 && cw >= pw && ch >= ph) {
                kept = &c;
                break;
            }
        }
        SDL_Texture* picture = kept ? kept->picture : TakeHaloPicture(pw, ph);
        if (!picture)
            return false;
        const SDL_Rect part{0, 0, pw, ph};
        SDL_UpdateTexture(picture, &part, haloPixels.data(), pw * 4);
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
        if (kept) {
            *kept = {label, w, h, color, offsets, picture, pw, ph, frames};
        } else {
            halos.push_back({label, w, h, color, offsets, picture, pw, ph, frames});
            kept = &halos.back();
        }
    }
    kept->usedIn = frames;
    if (!hidden) {
        const SDL_Rect part{0, 0, kept->pw, kept->ph}, to{x0, y0, kept->pw, kept->ph};
        SDL_RenderCopy(renderer, kept->picture, &part, &to);
    }
    return true;
}

bool SdlRenderer::Impl::ReadGlyphs(SDL_Texture* label, const SDL_Rect& src, int w, int h) {
    if (haloGlyphs.w < w || haloGlyphs.h < h) {
        const int gw = std::max(haloGlyphs.w, (w + 63) / 64 * 64), gh = std::max(haloGlyphs.h, (h + 31) / 32 * 32);
        SDL_Texture* bigger = SDL_CreateTexture(renderer, kScreenFormat, SDL_TEXTUREACCESS_TARGET, gw, gh);
        if (!bigger)
            return false;
        if (haloGlyphs.texture)
            SDL_DestroyTexture(haloGlyphs.texture);
        haloGlyphs = {bigger, gw, gh};
    }
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, haloGlyphs.texture) != 0)
        return false;
    const TextureMods labelMods = TextureMods::Of(label);
    kPlainCopy.ApplyTo(label);
    const SDL_Rect glyphsAt{0, 0, w, h};
    SDL_RenderCopy(renderer, label, &src, &glyphsAt);
    labelMods.ApplyTo(label);
    const bool read = SDL_RenderReadPixels(renderer, &glyphsAt, kScreenFormat, bandPixels.data(), w * 4) == 0;
    SDL_SetRenderTarget(renderer, previous);
    return read;
}

SDL_Texture* SdlRenderer::Impl::TakeHaloPicture(int w, int h) {
    const int bw = (w + kHaloBucketW - 1) / kHaloBucketW * kHaloBucketW;
    const int bh = (h + kHaloBucketH - 1) / kHaloBucketH * kHaloBucketH;
    for (size_t i = 0; i < haloPictures.size(); ++i)
        if (haloPictures[i].w == bw && haloPictures[i].h == bh) {
            SDL_Texture* t = haloPictures[i].texture;
            haloPictures[i] = haloPictures.back();
            haloPictures.pop_back();
            return t;
        }
    return SDL_CreateTexture(renderer, kScreenFormat, SDL_TEXTUREACCESS_STATIC, bw, bh);
}

void SdlRenderer::Impl::ReturnHaloPicture(SDL_Texture* picture) {
    int w = 0, h = 0;
    if (SDL_QueryTexture(picture, nullptr, nullptr, &w, &h) != 0) {
        SDL_DestroyTexture(picture);
        return;
    }
    if (haloPictures.capacity() < kHaloPictures)
        haloPictures.reserve(kHaloPictures);
    size_t pixels = size_t(w) * size_t(h);
    for (const HaloPicture& p : haloPictures)
        pixels += size_t(p.w) * size_t(p.h);
    // Over the budget, the ones returned longest ago go first.
    while (!haloPictures.empty() && (haloPictures.size() >= kHaloPictures || pixels > kHaloPicturePixels)) {
        auto oldest = std::min_element(haloPictures.begin(), haloPictures.end(),
                                       [](const HaloPicture& a, const HaloPicture& b) { return a.since < b.since; });
        pixels -= size_t(oldest->w) * size_t(oldest->h);
        SDL_DestroyTexture(oldest->texture);
        *oldest = haloPictures.back();
        haloPictures.pop_back();
    }
    if (pixels > kHaloPicturePixels) {
        SDL_DestroyTexture(picture);
        return;
    }
    haloPictures.push_back({picture, w, h, frames});
}

template <typename Piece>
bool SdlRenderer::Impl::DrawUncovered(const SDL_Rect& at, Piece piece) {
    if (!software)
        return false;
    // Each occluder cuts the pieces it overlaps into the bands above and below it and the parts beside it.
    std::array<SDL_Rect, 16> pieces{};
    std::array<SDL_Rect, 16> next{};
    size_t count = 1;
    pieces[0] = at;
    bool cut = false;
    for (const Occluder& o : occluders) {
        if (drawing != kWorld && o.item <= drawing)
            continue;
        size_t made = 0;
        for (size_t i = 0; i < count; ++i) {
            const SDL_Rect& p = pieces[i];
            SDL_Rect both{};
            if (!SDL_IntersectRect(&p, &o.rect, &both)) {
                if (made == next.size())
                    return false;
                next[made++] = p;
                continue;
            }
            cut = true;
            const SDL_Rect parts[] = {{p.x, p.y, p.w, both.y - p.y},
                                      {p.x, both.y + both.h, p.w, p.y + p.h - both.y - both.h},
                                      {p.x, both.y, both.x - p.x, both.h},
                                      {both.x + both.w, both.y, p.x + p.w - both.x - both.w, both.h}};
            for (const SDL_Rect& part : parts) {
                if (part.w <= 0 || part.h <= 0)
                    continue;
                if (made == next.size())
                    return false;
                next[made++] = part;
            }
        }
        pieces = next;
        count = made;
    }
    if (!cut)
        return false;
    for (size_t i = 0; i < count; ++i)
        piece(pieces[i]);
    return true;
}

void SdlRenderer::Impl::Fill(const SDL_FRect& dst, SDL_Color color) {
    // SDL's software fill truncates the rect to whole pixels, as here.
    const SDL_Rect at{int(dst.x), int(dst.y), int(dst.w), int(dst.h)};
    if (!software || color.a == 255 || color.a == 0 || at.w * at.h < 16384) {
        SDL_SetRenderDrawBlendMode(renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
        if (!DrawUncovered(at, [&](const SDL_Rect& part) { SDL_RenderFillRect(renderer, &part); }))
            SDL_RenderFillRectF(renderer, &dst);
        return;
    }
    // On the frame's own pixels, the same bytes as the copy below gives.
    pixel_blend::Pixels pixels;
    pixel_blend::Box clip;
    if (DirectPixels(pixels, clip)) {
        auto blend = [&](const SDL_Rect& part) {
            pixel_blend::FillBlended(pixels, {part.x, part.y, part.w, part.h}, clip, color.r, color.g, color.b,
                                     color.a);
        };
        if (!DrawUncovered(at, blend))
            blend(at);
        return;
    }
    Plain* kept = nullptr;
    for (Plain& p : plains)
        if (p.w == at.w && p.h == at.h && p.color.r == color.r && p.color.g == color.g && p.color.b == color.b) {
            kept = &p;
            break;
        }
    if (!kept) {
        // No alpha channel: blended at the alpha the copy is given.
        SDL_Texture* plain = TakeTexture(SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, at.w, at.h);
        SDL_Texture* previous = SDL_GetRenderTarget(renderer);
        if (!plain || SDL_SetRenderTarget(renderer, plain) != 0) {
            Recycle(plain);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
            SDL_RenderFillRectF(renderer, &dst);
            return;
        }
        SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, 255);
        SDL_RenderClear(renderer);
        SDL_SetRenderTarget(renderer, previous);
        SDL_SetTextureBlendMode(plain, SDL_BLENDMODE_BLEND);
        plains.push_back({color, at.w, at.h, plain, frames});
        kept = &plains.back();
    }
    kept->usedIn = frames;
    SDL_SetTextureAlphaMod(kept->texture, color.a);
    if (!DrawUncovered(at, [&](const SDL_Rect& part) {
            const SDL_Rect from{part.x - at.x, part.y - at.y, part.w, part.h};
            SDL_RenderCopy(renderer, kept->texture, &from, &part);
        }))
        SDL_RenderCopy(renderer, kept->texture, nullptr, &at);
}

SDL_Texture* SdlRenderer::Impl::Converted(SDL_Texture* texture, const SDL_Rect& part, int w, int h) {
    return CopyInto(kScreenFormat, texture, part, w, h);
}

SDL_Texture* SdlRenderer::Impl::CopyInto(Uint32 format, SDL_Texture* texture, const SDL_Rect& part, int w, int h,
                                         bool bucketed) {
    auto bucket = [](int n) { return (n + 15) / 16 * 16; };
    SDL_Texture* copy =
        TakeTexture(format, SDL_TEXTUREACCESS_TARGET, bucketed ? bucket(w) : w, bucketed ? bucket(h) : h);
    if (!copy)
        return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, copy) != 0) {
        Recycle(copy);
        return nullptr;
    }
    // The source's own colour, alpha and blending are set aside for the copy and put back after it.
    const TextureMods mods = TextureMods::Of(texture);
    kPlainCopy.ApplyTo(texture);
    const SDL_Rect whole{0, 0, w, h};
    SDL_RenderCopy(renderer, texture, &part, &whole);
    SDL_SetRenderTarget(renderer, previous);
    mods.ApplyTo(texture);
    return copy;
}

SDL_Rect SdlRenderer::Impl::UiPictureRect(const SDL_Rect& src, const SDL_FRect& dst) {
    // Whole pixels down, not toward zero: a picture moving past the screen's left or top edge keeps its
    // pace.
    SDL_Rect at{int(std::floor(dst.x)), int(std::floor(dst.y)), int(dst.w), int(dst.h)};
    if (std::fabs(dst.w - float(src.w)) < 0.01f)
        at.w = src.w;
    if (std::fabs(dst.h - float(src.h)) < 0.01f)
        at.h = src.h;
    return at;
}

void SdlRenderer::Impl::CopyUiPicture(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst) {
    const SDL_Rect at = UiPictureRect(src, dst);
    if (at.w <= 0 || at.h <= 0)
        return;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    SDL_Rect view{0, 0, ow, oh};
    if (clipOn && !SDL_IntersectRect(&view, &clipRect, &view))
        return;
    if (!SDL_HasIntersection(&at, &view))
        return;
    Uint32 format = 0;
    SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
    const bool sameSize = at.w == src.w && at.h == src.h;
    if (sameSize && format == kScreenFormat) {
        if (!hidden)
            SDL_RenderCopy(renderer, texture, &src, &at);
        return;
    }
    UiCopy* kept = nullptr;
    for (UiCopy& c : uiCopies)
        if (c.source == texture && c.w == at.w && c.h == at.h && c.part.x == src.x && c.part.y == src.y &&
            c.part.w == src.w && c.part.h == src.h) {
            kept = &c;
            break;
        }
    if (kept)
        kept->usedIn = frames;
    if (hidden)
        return;
    if (!kept) {
        // Scaled as SDL scales (in the picture's format), then in the screen's format, so that every
        // frame copies it without converting a pixel.
        SDL_Texture* scaled = sameSize ? nullptr : ScaleToSpare(texture, src, at.w, at.h);
        if (!sameSize && !scaled) {
            SDL_RenderCopyF(renderer, texture, &src, &dst);
            return;
        }
        if (format != kScreenFormat) {
            const SDL_Rect whole{0, 0, at.w, at.h};
            SDL_Texture* converted = Converted(scaled ? scaled : texture, scaled ? whole : src, at.w, at.h);
            Recycle(scaled);
            scaled = converted;
            if (!scaled) {
                SDL_RenderCopyF(renderer, texture, &src, &dst);
                return;
            }
        }
        UiCopy fresh{texture, src, at.w, at.h, scaled, frames, nullptr, {}, {}};
        SDL_BlendMode drawn = SDL_BLENDMODE_NONE;
        SDL_GetTextureBlendMode(texture, &drawn);
        // Blended pictures (rounded icons, badges) are mostly opaque rows: those are copied, not blended.
        if (drawn == SDL_BLENDMODE_BLEND && at.w * at.h >= 4096) {
            SDL_Texture* previous = SDL_GetRenderTarget(renderer);
            if (SDL_SetRenderTarget(renderer, scaled) == 0) {
                fresh.band = OpaqueBand(at.w, at.h, fresh.bandArea);
                SDL_SetRenderTarget(renderer, previous);
            }
        }
        if (frame && (drawn == SDL_BLENDMODE_BLEND || drawn == SDL_BLENDMODE_NONE)) {
            SDL_Texture* previous = SDL_GetRenderTarget(renderer);
            fresh.pixels = TakePixels();
            fresh.pixels.resize(size_t(at.w) * size_t(at.h));
            if (SDL_SetRenderTarget(renderer, fresh.scaled) != 0 ||
                SDL_RenderReadPixels(renderer, nullptr, kScreenFormat, fresh.pixels.data(), at.w * 4) != 0) {
                GiveBackPixels(std::move(fresh.pixels));
                fresh.pixels.clear();
            }
            SDL_SetRenderTarget(renderer, previous);
        }
        uiCopies.push_back(std::move(fresh));
        kept = &uiCopies.back();
    }
    const TextureMods mods = TextureMods::Of(texture);
    const auto [r, g, b, a, blend] = mods;
    if (CopyOnFrame(*kept, at, r, g, b, a, blend))
        return;
    mods.ApplyTo(kept->scaled);
    CopyBanded(kept->scaled, kept->band, kept->bandArea, at, r, g, b, a, blend);
}

bool SdlRenderer::Impl::CopyOnFrame(const UiCopy& copy, const SDL_Rect& at, Uint8 r, Uint8 g, Uint8 b, Uint8 a,
                                    SDL_BlendMode blend) {
    if (copy.pixels.empty())
        return false;
    const uint32_t* src = copy.pixels.data();
    if (!copy.band || blend != SDL_BLENDMODE_BLEND || (r & g & b & a) != 255)
        return PictureOnFrame(src, at, r, g, b, a, blend);
    pixel_blend::Pixels pixels;
    pixel_blend::Box clip;
    if (!DirectPixels(pixels, clip))
        return false;
    // The wholly opaque part copied as it is, the rest around it blended.
    const SDL_Rect& area = copy.bandArea;
    const int pitch = copy.w;
    auto part = [&](int x, int y, int w, int h) {
        return std::pair{pixel_blend::Box{at.x + x, at.y + y, w, h}, src + size_t(y) * size_t(pitch) + size_t(x)};
    };
    auto blended = [&](int x, int y, int w, int h) {
        if (w > 0 && h > 0) {
            const auto [box, from] = part(x, y, w, h);
            pixel_blend::CopyBlended(pixels, box, clip, from, pitch);
        }
    };
    const int right = area.x + area.w, bottom = area.y + area.h;
    blended(0, 0, at.w, area.y);
    blended(0, area.y, area.x, area.h);
    const auto [inside, from] = part(area.x, area.y, area.w, area.h);
    pixel_blend::CopyPlain(pixels, inside, clip, from, pitch);
    blended(right, area.y, at.w - right, area.h);
    blended(0, bottom, at.w, at.h - bottom);
    return true;
}

void SdlRenderer::Impl::CopyBanded(SDL_Texture* scaled, SDL_Texture* band, const SDL_Rect& area, const SDL_Rect& at,
                                   Uint8 r, Uint8 g, Uint8 b, Uint8 a, SDL_BlendMode blend) {
    if (!band || blend != SDL_BLENDMODE_BLEND || a != 255) {
        SDL_RenderCopy(renderer, scaled, nullptr, &at);
        return;
    }
    // Blended above and below the opaque part and beside it, copied within it.
    auto blended = [&](int x, int y, int w, int h) {
        if (w <= 0 || h <= 0)
            return;
        const SDL_Rect from{x, y, w, h}, into{at.x + x, at.y + y, w, h};
        SDL_RenderCopy(renderer, scaled, &from, &into);
    };
    const int right = area.x + area.w, bottom = area.y + area.h;
    blended(0, 0, at.w, area.y);
    blended(0, area.y, area.x, area.h);
    SDL_SetTextureColorMod(band, r, g, b);
    const SDL_Rect into{at.x + area.x, at.y + area.y, area.w, area.h};
    SDL_RenderCopy(renderer, band, nullptr, &into);
    blended(right, area.y, at.w - right, area.h);
    blended(0, bottom, at.w, at.h - bottom);
}

void SdlRenderer::Impl::CopyScaled(SDL_Texture* texture, const SDL_Rect& part, const SDL_FRect& to) {
    // SDL truncates the destination to whole pixels; the copy is made at exactly that size.
    const SDL_Rect at{int(to.x), int(to.y), int(to.w), int(to.h)};
    if (pendingClear) {
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        SDL_BlendMode drawn = SDL_BLENDMODE_BLEND;
        SDL_GetTextureBlendMode(texture, &drawn);
        if (drawn == SDL_BLENDMODE_NONE && at.x <= 0 && at.y <= 0 && at.x + at.w >= ow && at.y + at.h >= oh)
            pendingClear = false; // every pixel is about to be overwritten
        else
            ClearIfPending();
    }
    if (!software || !stableTexture || at.w <= 0 || at.h <= 0 || (at.w == part.w && at.h == part.h)) {
        if (!hidden)
            CopySmoothlyScaled(texture, part, to, at);
        return;
    }
    // Plain copies, and smoothly scaled ones, which SDL scales first and then tints and blends in
    // one pass: the same two passes as a prescaled copy drawn with the tint, so every pixel stays as
    // it was and a blinking colour reuses the copy. A blend done while scaling (nearest) rounds
    // differently, and is left to SDL.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_ScaleMode scaling = SDL_ScaleModeNearest;
    SDL_GetTextureBlendMode(texture, &mode);
    SDL_GetTextureScaleMode(texture, &scaling);
    const bool plain = mode == SDL_BLENDMODE_NONE || scaling != SDL_ScaleModeNearest;
    if (!plain) {
        if (!hidden)
            CopySmoothlyScaled(texture, part, to, at);
        return;
    }
    Prescaled* entry = nullptr;
    for (Prescaled& p : prescaled)
        if (p.source == texture && !p.mirrored && p.w == at.w && p.h == at.h && p.part.x == part.x &&
            p.part.y == part.y && p.part.w == part.w && p.part.h == part.h) {
            entry = &p;
            break;
        }
    if (!entry) {
        Prescaled fresh;
        fresh.source = texture;
        fresh.part = part;
        fresh.w = at.w;
        fresh.h = at.h;
        fresh.usedIn = frames;
        prescaled.push_back(std::move(fresh));
        if (!hidden)
            CopySmoothlyScaled(texture, part, to, at);
        return;
    }
    if (entry->usedIn + 1 < frames) {
        // Kept from a while ago: drawn as a first ask is, and from its copy again from the next frame
        // on, so the pixels are what they would be had it been made anew.
        entry->usedIn = frames;
        if (!hidden)
            CopySmoothlyScaled(texture, part, to, at);
        return;
    }
    entry->usedIn = frames;
    const TextureMods mods = TextureMods::Of(texture);
    const auto [r, g, b, a, blend] = mods;
    if (!entry->scaled) {
        // Scaled by SDL itself, the same way it would scale the copy to the screen, once.
        SDL_Texture* scaled = TakeTexture(SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, at.w, at.h);
        // Scaled in the texture's own format first, as SDL does on the way to a target of another.
        SDL_Texture* smooth = scaling != SDL_ScaleModeNearest ? ScaleToSpare(texture, part, at.w, at.h) : nullptr;
        if (scaled && SDL_SetRenderTarget(renderer, scaled) == 0) {
            kPlainCopy.ApplyTo(texture);
            const SDL_Rect whole{0, 0, at.w, at.h};
            if (smooth) {
                kPlainCopy.ApplyTo(smooth);
                SDL_RenderCopy(renderer, smooth, nullptr, &whole);
            } else {
                SDL_RenderCopy(renderer, texture, &part, &whole);
            }
            if (blend == SDL_BLENDMODE_BLEND)
                FindOpaqueBand(*entry);
            else if (blend == SDL_BLENDMODE_NONE)
                FindUniformRows(*entry);
            SDL_SetRenderTarget(renderer, nullptr);
            mods.ApplyTo(texture);
            entry->scaled = scaled;
        } else {
            Recycle(scaled);
        }
        Recycle(smooth);
        if (!entry->scaled) {
            if (!hidden)
                CopySmoothlyScaled(texture, part, to, at);
            return;
        }
    }
    if (hidden)
        return;
    mods.ApplyTo(entry->scaled);
    if (!entry->rows.empty() && blend == SDL_BLENDMODE_NONE && r == 255 && g == 255 && b == 255 && a == 255) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        for (const Prescaled::Rows& run : entry->rows) {
            SDL_SetRenderDrawColor(renderer, run.color.r, run.color.g, run.color.b, run.color.a);
            const SDL_Rect fill{at.x, at.y + run.top, at.w, run.bottom - run.top};
            SDL_RenderFillRect(renderer, &fill);
        }
        return;
    }
    CopyBanded(entry->scaled, entry->band, entry->bandArea, at, r, g, b, a, blend);
}

bool SdlRenderer::Impl::CopyMirrored(SDL_Texture* texture, const SDL_Rect& part, const SDL_FRect& to) {
    if (!software || !stableTexture || !keepMirrored)
        return false;
    // SDL truncates the destination to whole pixels, as for any copy.
    const SDL_Rect at{int(to.x), int(to.y), int(to.w), int(to.h)};
    if (at.w <= 0 || at.h <= 0)
        return false;
    const TextureMods mods = TextureMods::Of(texture);
    const auto [r, g, b, a, blend] = mods;
    // SDL scales the picture in the screen's format without blending, mirrors it, then blends or copies
    // it with the tint. Unblended and tinted, it tints while scaling instead.
    if (!(blend == SDL_BLENDMODE_BLEND || (blend == SDL_BLENDMODE_NONE && (r & g & b & a) == 255)))
        return false;
    Prescaled* entry = nullptr;
    for (Prescaled& p : prescaled)
        if (p.source == texture && p.mirrored && p.w == at.w && p.h == at.h && p.part.x == part.x &&
            p.part.y == part.y && p.part.w == part.w && p.part.h == part.h) {
            entry = &p;
            break;
        }
    if (!entry) {
        // Scaled as SDL scales it (into the screen's format, without blending), then mirrored: kept as
        // pixels when it can be drawn on the frame's own, else as a texture.
        std::vector<uint32_t> pixels = TakePixels();
        SDL_Texture* copy = nullptr;
        if (!(frame && size_t(at.w) * size_t(at.h) <= kSparePixels &&
              ScaleIntoScratch(texture, part, at.w, at.h, pixels))) {
            copy = CopyInto(SDL_PIXELFORMAT_ARGB8888, texture, part, at.w, at.h);
            if (!copy) {
                GiveBackPixels(std::move(pixels));
                return false;
            }
            SDL_Texture* previous = SDL_GetRenderTarget(renderer);
            pixels.resize(size_t(at.w) * size_t(at.h));
            const bool read = SDL_SetRenderTarget(renderer, copy) == 0 &&
                              SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                                   at.w * 4) == 0;
            SDL_SetRenderTarget(renderer, previous);
            if (!read) {
                Recycle(copy);
                GiveBackPixels(std::move(pixels));
                return false;
            }
        }
        for (int y = 0; y < at.h; ++y) {
            uint32_t* row = &pixels[size_t(y) * size_t(at.w)];
            std::reverse(row, row + at.w);
        }
        if (copy) {
            SDL_UpdateTexture(copy, nullptr, pixels.data(), at.w * 4);
            GiveBackPixels(std::move(pixels));
        }
        Prescaled fresh;
        fresh.source = texture;
        fresh.part = part;
        fresh.w = at.w;
        fresh.h = at.h;
        fresh.scaled = copy;
        fresh.mirrored = true;
        fresh.pixels = std::move(pixels);
        prescaled.push_back(std::move(fresh));
        entry = &prescaled.back();
    }
    entry->usedIn = frames;
    if (hidden)
        return true;
    if (!entry->pixels.empty() && PictureOnFrame(entry->pixels.data(), at, r, g, b, a, blend))
        return true;
    if (!entry->scaled) {
        // Drawn into another target than the frame: a texture of the copy, made once.
        entry->scaled = TakeTexture(SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, at.w, at.h);
        if (!entry->scaled || SDL_UpdateTexture(entry->scaled, nullptr, entry->pixels.data(), at.w * 4) != 0)
            return false;
    }
    mods.ApplyTo(entry->scaled);
    SDL_RenderCopy(renderer, entry->scaled, nullptr, &at);
    return true;
}

void SdlRenderer::Impl::FindUniformRows(Prescaled& entry) {
    // Backdrops only: for a small copy the fills would cost more than they save.
    if (entry.w * entry.h < 256 * 256)
        return;
    bandPixels.resize(size_t(entry.w) * size_t(entry.h));
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, bandPixels.data(), entry.w * 4) != 0)
        return;
    std::vector<Prescaled::Rows>& rows = rowsScratch;
    rows.clear();
    for (int y = 0; y < entry.h; ++y) {
        const Uint32* row = &bandPixels[size_t(y) * size_t(entry.w)];
        if (!std::all_of(row, row + entry.w, [&](Uint32 p) { return p == row[0]; }))
            return;
        const SDL_Color c{Uint8(row[0] >> 16), Uint8(row[0] >> 8), Uint8(row[0]), Uint8(row[0] >> 24)};
        if (!rows.empty() && rows.back().color.r == c.r && rows.back().color.g == c.g &&
            rows.back().color.b == c.b && rows.back().color.a == c.a)
            rows.back().bottom = y + 1;
        else
            rows.push_back({y, y + 1, c});
    }
    // Runs of single rows would cost more in fills than the copy.
    if (rows.size() * 2 > size_t(entry.h))
        return;
    entry.rows.assign(rows.begin(), rows.end());
}

void SdlRenderer::Impl::FindOpaqueBand(Prescaled& entry) {
    entry.band = OpaqueBand(entry.w, entry.h, entry.bandArea);
}

SDL_Texture* SdlRenderer::Impl::OpaqueBand(int w, int h, SDL_Rect& area) {
    // Read back once, while the copy is the render target.
    bandPixels.resize(size_t(w) * size_t(h));
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, bandPixels.data(), w * 4) != 0)
        return nullptr;
    auto opaque = [&](int x, int y) { return (bandPixels[size_t(y) * size_t(w) + size_t(x)] >> 24) == 0xff; };
    // The longest run of wholly opaque rows.
    SDL_Rect best{0, 0, 0, 0};
    int runTop = -1;
    for (int y = 0; y <= h; ++y) {
        bool full = y < h;
        for (int x = 0; full && x < w; ++x)
            full = opaque(x, y);
        if (full && runTop < 0)
            runTop = y;
        if (!full && runTop >= 0) {
            if (y - runTop > best.h)
                best = {0, runTop, w, y - runTop};
            runTop = -1;
        }
    }
    // A framed picture: the opaque span through the middle column, grown up and down from the middle row
    // while it keeps most of its width.
    const int cx = w / 2, cy = h / 2;
    if (w > 0 && h > 0 && opaque(cx, cy)) {
        int left = cx, right = cx + 1;
        while (left > 0 && opaque(left - 1, cy))
            --left;
        while (right < w && opaque(right, cy))
            ++right;
        const int least = (right - left) * 3 / 4;
        int top = cy, bottom = cy + 1;
        auto spans = [&](int y, int& l, int& r) {
            if (!opaque(cx, y))
                return false;
            int a = cx, b = cx + 1;
            while (a > l && opaque(a - 1, y))
                --a;
            while (b < r && opaque(b, y))
                ++b;
            if (b - a < least)
                return false;
            l = a, r = b;
            return true;
        };
        // Each row taken narrows the span to what is opaque in it and in every row taken before.
        for (int l = left, r = right; top > 0 && spans(top - 1, l, r);)
            --top, left = l, right = r;
        for (int l = left, r = right; bottom < h && spans(bottom, l, r);)
            ++bottom, left = l, right = r;
        if (right > left && (right - left) * (bottom - top) > best.w * best.h)
            best = {left, top, right - left, bottom - top};
    }
    // Worth a second copy only for a good share of the picture.
    if (best.w * best.h * 4 < w * h || best.w * best.h < 4096)
        return nullptr;
    SDL_Texture* band = TakeTexture(SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, best.w, best.h);
    if (!band)
        return nullptr;
    SDL_UpdateTexture(band, nullptr, &bandPixels[size_t(best.y) * size_t(w) + size_t(best.x)], w * 4);
    SDL_SetTextureBlendMode(band, SDL_BLENDMODE_NONE);
    area = best;
    return band;
}

SDL_Rect SdlRenderer::Impl::ClipRect(const UiRect& clip) {
    const int x0 = int(std::floor(clip.x)), y0 = int(std::floor(clip.y));
    return {x0, y0, std::max(0, int(std::ceil(clip.xMax())) - x0), std::max(0, int(std::ceil(clip.yMax())) - y0)};
}

void SdlRenderer::Impl::SetClip(bool clipped, const UiRect& clip) {
    if (!clipped) {
        if (clipOn)
            SDL_RenderSetClipRect(renderer, nullptr);
        clipOn = false;
        return;
    }
    const SDL_Rect r = ClipRect(clip);
    if (clipOn && r.x == clipRect.x && r.y == clipRect.y && r.w == clipRect.w && r.h == clipRect.h)
        return;
    SDL_RenderSetClipRect(renderer, &r);
    clipOn = true;
    clipRect = r;
}

void SdlRenderer::Impl::CopyClipped(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst) {
    // Cut the copy down to the part on screen first: SDL's software renderer scales a copy that
    // reaches past the screen's edge into a temporary surface of its whole size, every frame (a long
    // ground strip or a tall pole meant megabytes cleared and freed per frame).
    SDL_Rect part{};
    SDL_FRect to{};
    if (VisiblePart(src, dst, part, to))
        CopyScaled(texture, part, to);
}

bool SdlRenderer::Impl::VisiblePart(const SDL_Rect& src, const SDL_FRect& dst, SDL_Rect& part, SDL_FRect& to) {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    const float x0 = std::max(dst.x, 0.0f), y0 = std::max(dst.y, 0.0f);
    const float x1 = std::min(dst.x + dst.w, float(ow)), y1 = std::min(dst.y + dst.h, float(oh));
    if (x1 <= x0 || y1 <= y0)
        return false;
    if (x0 == dst.x && y0 == dst.y && x1 == dst.x + dst.w && y1 == dst.y + dst.h) {
        part = src;
        to = dst;
        return true;
    }
    const float kx = float(src.w) / dst.w, ky = float(src.h) / dst.h;
    // Whole source pixels that cover the visible part, and the screen rect they map to exactly.
    const int sx0 = src.x + int(std::floor((x0 - dst.x) * kx)), sy0 = src.y + int(std::floor((y0 - dst.y) * ky));
    const int sx1 = src.x + int(std::ceil((x1 - dst.x) * kx)), sy1 = src.y + int(std::ceil((y1 - dst.y) * ky));
    part = {sx0, sy0, std::max(1, std::min(sx1, src.x + src.w) - sx0),
            std::max(1, std::min(sy1, src.y + src.h) - sy0)};
    to = {dst.x + float(part.x - src.x) / kx, dst.y + float(part.y - src.y) / ky, float(part.w) / kx,
          float(part.h) / ky};
    return true;
}

void SdlRenderer::Impl::Quad(SDL_Texture* texture, const Affine2& toScreen, const UiRect& rect, float u0,
                             float v0, float u1, float v1, SDL_Color color) {
    const Vec2 tl = toScreen.Apply({rect.x, rect.yMax()});
    const Vec2 ex = toScreen.ApplyLinear({rect.width, 0});   // along the texture's u
    const Vec2 ey = toScreen.ApplyLinear({0, -rect.height}); // along the texture's v (down the picture)
    const float w = ex.magnitude(), h = ey.magnitude();
    if (w < 1e-3f || h < 1e-3f)
        return;
    const float cross = ex.x * ey.y - ex.y * ey.x;
    const bool orthogonal = std::fabs(ex.x * ey.x + ex.y * ey.y) <= 1e-3f * w * h;

    const bool mirrored = cross < 0;
    const double angle = std::atan2(mirrored ? -ex.y : ex.y, mirrored ? -ex.x : ex.x) * double(kRad2Deg);
    const bool upright = std::fabs(angle) < 1e-3;
    if (probing) {
        {
            const Vec2 c1 = tl + ex, c2 = tl + ey, c3 = tl + ex + ey;
            Note(0, texture, {tl.x, tl.y, ex.x, ex.y, ey.x, ey.y, u0, v0, u1, v1, uiPicture ? 1.0f : 0.0f}, color,
                 std::min({tl.x, c1.x, c2.x, c3.x}), std::min({tl.y, c1.y, c2.y, c3.y}),
                 std::max({tl.x, c1.x, c2.x, c3.x}), std::max({tl.y, c1.y, c2.y, c3.y}));
        }
        // Only upright unmirrored copies and fills at full alpha overwrite what they cover; SDL's
        // software renderer truncates their rects to whole pixels, a GPU rounds its own way.
        if (!probeCovers || !(orthogonal && upright && !mirrored && u0 <= u1 && v0 <= v1) || color.a != 255)
            return;
        const Vec2 c = tl + (ex + ey) * 0.5f;
        const SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
        if (!texture) {
            if (software)
                opaqueRects.push_back({int(dst.x), int(dst.y), std::max(int(dst.w), 1), std::max(int(dst.h), 1)});
            else
                opaqueRects.push_back(WholePixelsInside(dst));
            return;
        }
        if (!textures.IsOpaque(texture))
            return;
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        const int sx = int(std::lround(u0 * float(tw))), sy = int(std::lround(v0 * float(th)));
        const SDL_Rect src{sx, sy, std::max(1, int(std::lround(u1 * float(tw))) - sx),
                           std::max(1, int(std::lround(v1 * float(th))) - sy)};
        if (uiPicture && software) {
            opaqueRects.push_back(UiPictureRect(src, dst));
            return;
        }
        SDL_Rect part{};
        SDL_FRect to{};
        if (VisiblePart(src, dst, part, to))
            opaqueRects.push_back(software ? SDL_Rect{int(to.x), int(to.y), int(to.w), int(to.h)}
                                           : WholePixelsInside(to));
        return;
    }
    if (!(texture && orthogonal && upright && !mirrored && u0 <= u1 && v0 <= v1))
        ClearIfPending();
    // The software renderer turns a texture by rotating a copy of all of it first; its triangles only
    // touch the pixels drawn, which is several times faster for turned sprites.
    if (orthogonal && u0 <= u1 && v0 <= v1 && (upright || !software)) {
        // Upright, turned, scaled or mirrored: SDL's own copy.
        const Vec2 c = tl + (ex + ey) * 0.5f;
        const SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
        if (!texture) {
            if (upright) {
                if (!hidden)
                    Fill(dst, color);
                return;
            }
        } else {
            int tw = 0, th = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
            const int sx = int(std::lround(u0 * float(tw))), sy = int(std::lround(v0 * float(th)));
            const SDL_Rect src{sx, sy, std::max(1, int(std::lround(u1 * float(tw))) - sx),
                               std::max(1, int(std::lround(v1 * float(th))) - sy)};
            SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(texture, color.a);
            // An opaque picture drawn at full alpha needs no blending: a plain copy is much cheaper.
            SDL_SetTextureBlendMode(texture, color.a == 255 && textures.IsOpaque(texture) ? SDL_BLENDMODE_NONE
                                                                                       : SDL_BLENDMODE_BLEND);
            if (upright && !mirrored && uiPicture && software)
                CopyUiPicture(texture, src, dst);
            else if (upright && !mirrored)
                CopyClipped(texture, src, dst);
            else if (mirrored && upright && angle == 0 && CopyMirrored(texture, src, dst))
                return;
            else if (!hidden)
                SDL_RenderCopyExF(renderer, texture, &src, &dst, angle, nullptr,
                                  mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
            return;
        }
    }

    // Skewed (a non-uniform scale under a rotation), a turned plain rect, or turned on the software
    // renderer: triangles. SDL 2.26's software triangle filler overflows on large textured triangles, so
    // it gets them in small pieces.
    const int n = software ? std::clamp(int(std::ceil(std::max(w, h) / 64)), 1, 32) : 1;
    vertices.clear();
    indices.clear();
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const float fx = float(i) / float(n), fy = float(j) / float(n);
            const Vec2 p = tl + ex * fx + ey * fy;
            vertices.push_back({{p.x, p.y}, color, {u0 + (u1 - u0) * fx, v0 + (v1 - v0) * fy}});
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int k = j * (n + 1) + i;
            for (int d : {0, 1, n + 2, 0, n + 2, n + 1})
                indices.push_back(k + d);
        }
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    if (software && texture && stableTexture && TurnedFromCopy(texture, tl, ex, ey, u0, v0, u1, v1, color))
        return;
    if (hidden)
        return;
    SDL_RenderGeometry(renderer, texture, vertices.data(), int(vertices.size()), indices.data(),
                       int(indices.size()));
}

// ---- world ----

void SdlRenderer::Impl::GatherWorld() {
    items.clear();
    size_t sequence = 0;
    SceneManager& scenes = engine.scenes();
    for (Scene* scene : {&scenes.activeScene(), &scenes.persistentScene()}) {
        for (const auto& holder : scene->objects()) {
            const SceneObject& o = *holder;
            ++sequence;
            if (o.isDestroyed() || !o.activeInHierarchy())
                continue;
            for (const auto& c : o.components()) {
                Component* comp = c.get();
                if (comp->isDestroyed() || !comp->enabled())
                    continue;
                if (auto* s = dynamic_cast<SpriteRenderer*>(comp)) {
                    if (!s->sprite().empty())
                        items.push_back({s->sortingOrder(), 0, sequence, comp});
                } else if (auto* p = dynamic_cast<ParticleSystem*>(comp)) {
                    if (!p->particles().empty())
                        items.push_back({p->sortingOrder(), 1, sequence, comp});
                } else if (auto* t = dynamic_cast<WorldText*>(comp)) {
                    if (!t->text().empty())
                        items.push_back({t->sortingOrder(), 2, sequence, comp});
                }
            }
        }
    }
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.order != b.order)
            return a.order < b.order;
        if (a.kind != b.kind)
            return a.kind < b.kind;
        return a.sequence < b.sequence;
    });
}

void SdlRenderer::Impl::DrawWorld(const Camera& camera) {
    GatherWorld();
    const int w = engine.screenWidth(), h = engine.screenHeight();
    const Affine2 worldToScreen = camera.WorldToScreen(w, h);
    const float k = camera.PixelsPerUnit(h);
    for (const DrawItem& item : items) {
        switch (item.kind) {
        case 0:
            DrawSprite(*static_cast<SpriteRenderer*>(item.component), worldToScreen);
            break;
        case 1:
            DrawParticles(*static_cast<ParticleSystem*>(item.component), worldToScreen, k);
            break;
        default:
            DrawWorldText(*static_cast<WorldText*>(item.component), worldToScreen, k);
            break;
        }
    }
}

void SdlRenderer::Impl::DrawSprite(const SpriteRenderer& sprite, const Affine2& worldToScreen) {
    const Color c = sprite.color();
    if (c.a <= 0)
        return;
    const Affine2 toScreen = worldToScreen * WorldAffine(sprite.transform());
    const SdlTextureCache::Sprite& native = textures.Describe(sprite.sprite());
    // Screen pixels per recipe pixel: rasterise near that, so sprites stay sharp at any zoom.
    const float scale = LinearScale(toScreen) / std::max(native.pixelsPerUnit, 1e-3f);
    const SdlTextureCache::Sprite& tex = textures.Get(sprite.sprite(), scale);
    if (!tex.texture)
        return;
    // Size and pivot in world units from the native size, so every raster scale lands in the same place.
    const float wu = float(native.width) / native.pixelsPerUnit,
                hu = float(native.height) / native.pixelsPerUnit;
    const UiRect rect{-native.pivot.x * wu, -(1 - native.pivot.y) * hu, wu, hu};
    stableTexture = true;
    Quad(tex.texture, toScreen, rect, 0, 0, 1, 1, ToSdl(c));
    stableTexture = false;
}

void SdlRenderer::Impl::DrawParticles(const ParticleSystem& system, const Affine2& worldToScreen, float k) {
    if (hidden)
        return;
    ClearIfPending();
    SDL_Texture* disc = textures.Disc();
    if (!disc)
        return;
    if (software) {
        // SDL's software renderer draws each particle's two triangles as a scaled copy of the disc, with
        // temporary surfaces at every draw. The same copy from a kept picture at that size gives the very
        // same pixels: SDL truncates the rect the triangles span, taken from their corners.
        particleDisc = disc;
        int tw = 0, th = 0;
        SDL_QueryTexture(disc, nullptr, nullptr, &tw, &th);
        const SDL_Rect whole{0, 0, tw, th};
        const bool wasStable = stableTexture;
        stableTexture = true; // the disc lives until the caches are invalidated
        for (const ParticleSystem::Particle& p : system.particles()) {
            const Vec2 c = worldToScreen.Apply(p.position);
            const float r = p.size * 0.5f * k;
            const SDL_Color col = ToSdl(p.color);
            const float x0 = c.x - r, y0 = c.y - r, x1 = c.x + r, y1 = c.y + r;
            const SDL_FRect to{x0, y0, x1 - x0, y1 - y0};
            SDL_SetTextureColorMod(disc, col.r, col.g, col.b);
            SDL_SetTextureAlphaMod(disc, col.a);
            CopySmoothlyScaled(disc, whole, to, {int(to.x), int(to.y), int(to.w), int(to.h)});
        }
        stableTexture = wasStable;
        SDL_SetTextureColorMod(disc, 255, 255, 255);
        SDL_SetTextureAlphaMod(disc, 255);
        return;
    }
    vertices.clear();
    indices.clear();
    for (const ParticleSystem::Particle& p : system.particles()) {
        const Vec2 c = worldToScreen.Apply(p.position);
        const float r = p.size * 0.5f * k;
        const SDL_Color col = ToSdl(p.color);
        const int base = int(vertices.size());
        vertices.push_back({{c.x - r, c.y - r}, col, {0, 0}});
        vertices.push_back({{c.x + r, c.y - r}, col, {1, 0}});
        vertices.push_back({{c.x + r, c.y + r}, col, {1, 1}});
        vertices.push_back({{c.x - r, c.y + r}, col, {0, 1}});
        for (int i : {0, 1, 2, 0, 2, 3})
            indices.push_back(base + i);
    }
    SDL_SetTextureColorMod(disc, 255, 255, 255);
    SDL_SetTextureAlphaMod(disc, 255);
    SDL_RenderGeometry(renderer, disc, vertices.data(), int(vertices.size()), indices.data(),
                       int(indices.size()));
}

void SdlRenderer::Impl::DrawWorldText(const WorldText& text, const Affine2& worldToScreen, float k) {
    const Color c = text.color();
    WorldTextPlace p;
    if (skipWorldTexts || !PlaceWorldText(texts, text, worldToScreen, k, p))
        return;
    const SdlTextCache::Label& label = *p.label;
    const float x = p.x, w = p.w, h = p.h;
    const Affine2& toScreen = p.toScreen;
    if (const float o = WorldHalo(text, toScreen); o > 0) {
        const SDL_Color halo = ToSdl(text.outlineColor(), c.a);
        for (int i = 0; i < 8; ++i) {
            const float a = float(i) * 0.25f * 3.14159265f;
            Quad(label.texture, toScreen, {x + o * std::cos(a), -h * 0.5f + o * std::sin(a), w, h}, 0, 0, 1, 1, halo);
        }
    }
    Quad(label.texture, toScreen, {x, -h * 0.5f, w, h}, 0, 0, 1, 1, ToSdl(c));
}

// ---- UI ----

void SdlRenderer::Impl::Visit(const UiNode& node, UiGraphic& graphic) {
    if (skip && skip(graphic))
        return;
    const Color drawn = graphic.drawColor();
    const float alpha = drawn.a * node.alpha;
    if (alpha <= 0.002f)
        return;
    const SDL_Color color = ToSdl(drawn, node.alpha);
    const UiRect rect = node.frame.rect();
    if (probing) {
        // A clipped element or a text never paints a rect opaquely.
        probeCovers = !node.clipped && !dynamic_cast<UiText*>(&graphic);
        if (node.clipped) {
            const SDL_Rect r = ClipRect(node.clip);
            probeClip = {r.x, r.y, r.w, r.h};
        }
    } else {
        SetClip(node.clipped, node.clip);
    }

    if (auto* text = dynamic_cast<UiText*>(&graphic)) {
        const PlacedText placed = PlaceText(node, *text);
        if (!placed.label || !placed.label->texture)
            return;
        // A label's texture is freed only after it has gone undrawn for a while, so a copy made
        // from it is never matched against a new texture at the same address.
        stableTexture = uiPicture = true;
        if (const float o = placed.halo; o > 0) {
            // The halo: the glyphs in the outline colour at eight offsets around them, the text on top.
            const SDL_Color halo = ToSdl(text->outlineColor(), node.alpha * drawn.a);
            if (!DrawHalo(*placed.label, node.toScreen, placed.box, o, halo))
                for (int i = 0; i < 8; ++i) {
                    const float a = float(i) * 0.25f * 3.14159265f;
                    UiRect at = placed.box;
                    at.x += o * std::cos(a);
                    at.y += o * std::sin(a);
                    Quad(placed.label->texture, node.toScreen, at, 0, 0, 1, 1, halo);
                }
        }
        Quad(placed.label->texture, node.toScreen, placed.box, 0, 0, 1, 1, color);
        stableTexture = uiPicture = false;
        return;
    }
    if (auto* image = dynamic_cast<UiImage*>(&graphic)) {
        if (image->sprite().empty()) {
            Quad(nullptr, node.toScreen, rect, 0, 0, 1, 1, color);
            return;
        }
        const SdlTextureCache::Sprite& native = textures.Describe(image->sprite());
        const UiRect target = FittedRect(rect, image->preserveAspect(), native.width, native.height);
        const float onScreen = target.width * LinearScale(node.toScreen);
        const SdlTextureCache::Sprite& tex =
            textures.Get(image->sprite(), onScreen / float(std::max(native.width, 1)));
        if (tex.texture) {
            stableTexture = uiPicture = true;
            Quad(tex.texture, node.toScreen, target, 0, 0, 1, 1, color);
            stableTexture = uiPicture = false;
        }
        return;
    }
    if (auto* raw = dynamic_cast<UiRawImage*>(&graphic))
        DrawRawImage(node, *raw, color);
}

SdlTextCache::Wanted SdlRenderer::Impl::LabelOf(const UiNode& node, const UiText& text, float* halo) {
    SdlTextCache::Wanted want;
    const UiRect rect = node.frame.rect();
    const float s = node.canvasScale;
    want.size = std::max(1, int(std::lround(float(text.fontSize()) * s)));
    // Without a RectTransform the default rect is no real width: such labels break only at '\n'.
    const bool sized = text.object().GetComponent<RectTransform>() != nullptr;
    want.wrap = text.wrap() && sized ? std::max(1, int(std::lround(rect.width * s))) : 0;
    want.bold = text.bold();
    want.align = AlignIndex(text.alignment());
    *halo = text.outlineWidth() > 0 && text.outlineColor().a > 0 ? std::max(text.outlineWidth(), 2.0f / std::max(s, 1e-6f))
                                                                 : 0.0f;
    // Shrinks until the label (with its halo) is no wider than the rect and its lines fit the rect's height.
    if (sized && text.minFontSize() > 0 && text.minFontSize() < text.fontSize())
        want.fit = SdlTextCache::Fit{std::max(1, int(std::lround(float(text.minFontSize()) * s))),
                                     (rect.width - 2 * *halo) * s + 0.5f, rect.height * s + 0.5f};
    return want;
}

SdlRenderer::Impl::PlacedText SdlRenderer::Impl::PlaceText(const UiNode& node, const UiText& text) {
    PlacedText placed;
    const UiRect rect = node.frame.rect();
    const float s = node.canvasScale;
    float halo = 0;
    const SdlTextCache::Wanted want = LabelOf(node, text, &halo);
    int px = want.size;
    // The sizes tried are only measured: the one kept is the only one made into a texture.
    if (want.fit)
        px = SdlTextCache::Shrink(px, *want.fit, [&](int size) {
            return texts.Measure(text.text(), size, want.bold, want.wrap, want.align);
        });
    const SdlTextCache::Label* label = &texts.Get(text.text(), px, want.bold, want.wrap, want.align);
    placed.label = label;
    placed.pixelSize = px;
    placed.halo = halo;
    const float w = float(label->width) / s, h = float(label->height) / s;
    const TextAlign a = text.alignment();
    const float x = a == TextAlign::LEFT     ? rect.x + halo
                    : a == TextAlign::CENTER ? rect.center().x - w * 0.5f
                                             : rect.xMax() - w - halo;
    const TextVerticalAlign va = text.verticalAlignment();
    const float y = va == TextVerticalAlign::TOP      ? rect.yMax() - h
                    : va == TextVerticalAlign::MIDDLE ? rect.center().y - h * 0.5f
                                                      : rect.y;
    placed.box = {x, y, w, h};
    return placed;
}

void SdlRenderer::Impl::DrawRawImage(const UiNode& node, const UiRawImage& raw, SDL_Color color) {
    const UiRect rect = node.frame.rect();
    SDL_Texture* texture = nullptr;
    // A named texture lives until the caches are invalidated; a pixel image's may be uploaded anew.
    bool named = false;
    if (raw.image()) {
        texture = textures.ForImage(raw.image(), raw.version());
    } else if (!raw.texture().empty()) {
        const SdlTextureCache::Sprite& native = textures.Describe(raw.texture());
        const float onScreen = rect.width * LinearScale(node.toScreen);
        texture = textures.Get(raw.texture(), onScreen / float(std::max(native.width, 1))).texture;
        named = true;
    }
    if (!texture) {
        Quad(nullptr, node.toScreen, rect, 0, 0, 1, 1, color);
        return;
    }
    const UvRect uv = raw.uvRect();
    if (std::fabs(uv.width) < 1e-6f || std::fabs(uv.height) < 1e-6f)
        return;
    if (named && DrawTiles(node, texture, uv, color))
        return;
    struct Stable {
        Impl& impl;
        Stable(Impl& i, bool on) : impl(i) { impl.stableTexture = impl.uiPicture = on; }
        ~Stable() { impl.stableTexture = impl.uiPicture = false; }
    } stable(*this, named);
    const float ux0 = std::min(uv.x, uv.x + uv.width), ux1 = std::max(uv.x, uv.x + uv.width);
    const float uy0 = std::min(uv.y, uv.y + uv.height), uy1 = std::max(uv.y, uv.y + uv.height);
    const int i0 = int(std::floor(ux0)), i1 = int(std::ceil(ux1)), j0 = int(std::floor(uy0)),
              j1 = int(std::ceil(uy1));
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
            const float a0 = std::max(ux0, float(i)), a1 = std::min(ux1, float(i + 1));
            const float b0 = std::max(uy0, float(j)), b1 = std::min(uy1, float(j + 1));
            if (a1 <= a0 || b1 <= b0)
                continue;
            const float lx0 = toLocalX(a0), lx1 = toLocalX(a1), ly0 = toLocalY(b0), ly1 = toLocalY(b1);
            const UiRect part{std::min(lx0, lx1), std::min(ly0, ly1), std::fabs(lx1 - lx0),
                              std::fabs(ly1 - ly0)};
            // Texture u at the part's left edge and v (SDL's, from the top) at its top edge.
            const bool flipU = lx1 < lx0, flipV = ly1 < ly0;
            const float uLeft = (flipU ? a1 : a0) - float(i), uRight = (flipU ? a0 : a1) - float(i);
            const float vTop = 1 - ((flipV ? b0 : b1) - float(j)),
                        vBottom = 1 - ((flipV ? b1 : b0) - float(j));
            Quad(texture, node.toScreen, part, uLeft, vTop, uRight, vBottom, color);
        }
    }
}

bool SdlRenderer::Impl::DrawTiles(const UiNode& node, SDL_Texture* texture, const UvRect& uv, SDL_Color color) {
    const Affine2& m = node.toScreen;
    // Upright and unmirrored: x to the right, the UI's y (up) down the screen.
    if (!software || uv.width <= 0 || uv.height <= 0 || m.b != 0 || m.c != 0 || !(m.a > 0) || !(m.d < 0))
        return false;
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0)
        return false;
    const UiRect rect = node.frame.rect();
    const Vec2 topLeft = m.Apply({rect.x, rect.yMax()});
    const float tileW = rect.width / uv.width * m.a, tileH = rect.height / uv.height * -m.d;
    if (!(tileW > 0) || !(tileH > 0) || !std::isfinite(tileW) || !std::isfinite(tileH))
        return false;
    // Whole tiles of one size in whole pixels, so they meet edge to edge and share one copy.
    const int w = std::max(1, int(std::lround(tileW))), h = std::max(1, int(std::lround(tileH)));
    const int x0 = int(std::lround(topLeft.x)), y0 = int(std::lround(topLeft.y));
    SDL_Rect area{x0, y0, int(std::lround(topLeft.x + rect.width * m.a)) - x0,
                  int(std::lround(topLeft.y - rect.height * m.d)) - y0};
    if (area.w <= 0 || area.h <= 0)
        return true;
    if ((area.w / w + 2) * (area.h / h + 2) > 1024)
        return false; // a runaway texture rect: the general way draws it stretched
    if (probing) {
        Note(2, texture,
             {m.a, m.d, m.tx, m.ty, rect.x, rect.y, rect.width, rect.height, uv.x, uv.y, uv.width, uv.height},
             color, float(area.x), float(area.y), float(area.x + area.w), float(area.y + area.h));
        if (probeCovers && textures.IsOpaque(texture) && color.a == 255)
            opaqueRects.push_back(area);
        return true;
    }
    if (clipOn && !SDL_IntersectRect(&area, &clipRect, &area))
        return true;
    SetClip(true, {float(area.x), float(area.y), float(area.w), float(area.h)});
    // The tile whose left edge is at u = floor(u0), and the one whose top is at v = ceil(v1) (v runs up).
    const float firstLeft = topLeft.x + (std::floor(uv.x) - uv.x) * tileW;
    const float firstTop = topLeft.y + (uv.y + uv.height - std::ceil(uv.y + uv.height)) * tileH;
    int left = int(std::lround(firstLeft)), top = int(std::lround(firstTop));
    while (left > area.x)
        left -= w;
    while (top > area.y)
        top -= h;
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_SetTextureBlendMode(texture, color.a == 255 && textures.IsOpaque(texture) ? SDL_BLENDMODE_NONE
                                                                               : SDL_BLENDMODE_BLEND);
    stableTexture = true;
    const SDL_Rect whole{0, 0, tw, th};
    for (int y = top; y < area.y + area.h; y += h)
        for (int x = left; x < area.x + area.w; x += w)
            CopyUiPicture(texture, whole, {float(x), float(y), float(w), float(h)});
    stableTexture = false;
    return true;
}

// ---- capture ----

Image SdlRenderer::Impl::ReadPixels() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0)
        return {};
    Image image(w, h);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.bytes().data(), w * 4) != 0)
        return {};
    return image;
}

bool SdlRenderer::Impl::WritePng(const std::string& path) {
    Image image = ReadPixels();
    if (image.empty()) {
        engine.log().Write(LogLevel::WARNING,
                           "Screenshot '" + path + "' failed: cannot read the frame: " + SDL_GetError());
        return false;
    }
    // The frame is opaque: drop whatever alpha the target kept, so viewers show what the player saw.
    for (size_t i = 3; i < image.bytes().size(); i += 4)
        image.bytes()[i] = 255;
    std::string error;
    if (!PngFile::Write(image, path, &error)) {
        engine.log().Write(LogLevel::WARNING, "Screenshot '" + path + "' failed: " + error);
        return false;
    }
    return true;
}

} // namespace engine
