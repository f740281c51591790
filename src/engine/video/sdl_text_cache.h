// SPDX-License-Identifier: MIT
// Backend only (included by the SDL renderer's sources): text rendered to textures with SDL2_ttf,
// cached by content so a label is rendered again only when its text, size or layout changes. One font
// face per weight serves every size: a face of its own for each size would be opened, read and hinted
// anew each time, and the shrinking labels try many sizes. The labels of a first frame can be rendered
// on helper threads beforehand, each with faces of its own.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class Logger;
class LineMeasure;

class SdlTextCache {
public:
    /// A rendered label: white glyphs on transparent, tinted at draw time.
    struct Label {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        /// The box of the pixels the glyphs paint, in the label's pixels from its top left (all 0 when none).
        int inkX = 0, inkY = 0, inkWidth = 0, inkHeight = 0;
        /// Lines as laid out (wrapped or broken at '\n') and the font's distance between them, in pixels.
        int lines = 0, lineSkip = 0;
        /// The texture's own pixels, kept beside it for reading (a halo is built from the glyphs' alpha
        /// without drawing the texture anywhere); null when it has none.
        const SDL_Surface* picture = nullptr;
    };

    /// A label's size and lines as Get would make it, without its texture.
    struct Extent {
        bool drawn = false; // the text renders (Get then gives a texture, unless the upload fails)
        int width = 0, height = 0, lines = 0, lineSkip = 0;
    };

    /// What a label that shrinks to fit must fit, in pixels, and the smallest size it may take.
    struct Fit {
        int smallest = 1;
        float width = 0, height = 0;
    };
    /// The size a shrinking label settles on from `px` down, each size tried taken from `measure(size)`
    /// (an Extent): the first that is no wider than the fit and whose lines fit its height (one line
    /// always does), never under the smallest, after at most 16 tries.
    template <class MeasureSize> static int Shrink(int px, const Fit& fit, MeasureSize measure);

    /// A label a frame is about to ask for: Get's arguments, and for a shrinking one what it must fit.
    struct Wanted {
        std::string text;
        int size = 0, wrap = 0, align = 0;
        bool bold = false;
        std::optional<Fit> fit;
    };

    SdlTextCache(SDL_Renderer* renderer, Logger& log);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    /// `text` at `pixelSize` (clamped to 1..512), lines broken at '\n' and, when `wrapWidth` > 0, at that
    /// many pixels; `align` 0 left, 1 centre, 2 right. An empty text, or no font, gives no texture.
    const Label& Get(std::string_view text, int pixelSize, bool bold, int wrapWidth, int align);
    /// The extent Get gives for the same arguments, for layout that tries sizes before it picks one; no
    /// texture is made. A one-line label is measured from the font's metrics; one that may break into
    /// lines is laid out and rendered, and the last such picture is kept for the Get that usually
    /// follows, so the size picked is not rendered twice.
    Extent Measure(std::string_view text, int pixelSize, bool bold, int wrapWidth, int align);

    /// Starts rendering each of `wanted` (shrinking it as Shrink does) on helper threads and returns at
    /// once; a Measure or Get of one then waits for it and takes what it made, instead of rendering it
    /// here. What they give is the same. What no Measure or Get takes by the end of the frame is dropped.
    void Prefetch(std::vector<Wanted> wanted);

    /// Labels (or sizes of them) rendered on the calling thread rather than by the helpers, for tests.
    long renderedHere() const { return renderedHere_; }

    /// Frames a label may go unused before its texture may be freed (counted labels flash in and out).
    static constexpr uint64_t kKeepFrames = 120;
    /// Pixels of labels unused for longer that are kept all the same (8 MB), and extents kept whatever
    /// their age while there are no more than this many.
    static constexpr size_t kKeepPixels = 2u << 20, kKeepMeasured = 4096;

    /// Call once per frame: labels unused for more than kKeepFrames frames are freed, the longest unused
    /// first, while they hold more than kKeepPixels pixels; extents likewise beyond kKeepMeasured.
    void EndFrame();
    /// Forgets every texture (the renderer reported them lost); labels render again on use.
    void Invalidate();

private:
    /// What a label is made from: its text and layout.
    struct Key {
        std::string text;
        int size = 0, wrap = 0, align = 0;
        bool bold = false;
        bool Is(std::string_view t, int s, bool b, int w, int a) const {
            return size == s && bold == b && wrap == w && align == a && text == t;
        }
    };
    struct Entry {
        Key key;
        Label label;
        uint64_t lastUsed = 0;
    };
    struct Measured {
        Key key;
        Extent extent;
        uint64_t lastUsed = 0;
    };
    /// One face of the font, set to whichever size was asked for last.
    struct Face {
        TTF_Font* font = nullptr;
        int size = 0;
        bool failed = false; // the file would not open: text of this weight is not drawn
        uint64_t used = 0;
    };
    /// The key of Get's arguments, the size and wrap clamped as Get clamps them.
    static Key KeyOf(std::string_view text, int pixelSize, bool bold, int wrapWidth, int align);
    /// Opens or resizes the face; opening and closing faces hold a lock shared with the helper threads.
    static TTF_Font* Font(Face& face, int pixelSize, bool bold, bool* warn);
    static void Close(Face& face);
    /// The label's white glyphs on transparent in `font` (null when it cannot be rendered) and its extent;
    /// its words are measured by `lines` where it can (the calling thread's own, or none).
    static SDL_Surface* Render(TTF_Font* font, const Key& key, Extent& extent, LineMeasure* lines = nullptr);
    SDL_Surface* Render(const Key& key, Extent& extent);
    /// This thread's face for the key's weight and size (null without one; the first failure is logged).
    TTF_Font* FaceFor(const Key& key);
    /// The extent Render gives, from the font's metrics alone, for a label that is one line whatever
    /// the wrap; false when only rendering can tell (breaks, a wrap it may not fit, nothing to draw).
    /// Measured by `lines_` where it can, which allocates nothing once the glyphs are known, else by TTF.
    bool SizeOf(const Key& key, Extent& extent);
    /// Takes what the helper threads made of the label (text, bold, wrap, align), once they are done with
    /// it, into the extents and spare pictures; false when they were not asked for it.
    bool TakePrefetched(const Key& key);
    void DropPrefetched();
    static void FindInk(SDL_Surface* surface, Label& label);
    static void Free(Label& label);
    static uint64_t Hash(std::string_view text, int size, bool bold, int wrap, int align);
    void DropSpares();

    SDL_Renderer* renderer_;
    Logger& log_;
    bool ttfReady_ = false;
    bool fontWarned_ = false;
    /// This thread's faces of each weight (regular, bold), each at a size of its own: a face set to a new
    /// size drops the glyphs it had loaded, and labels of a few sizes are made in turn. They are opened
    /// as sizes come, the one used longest ago taking a new size once all are open.
    static constexpr size_t kFacesPerWeight = 4;
    std::array<std::array<Face, kFacesPerWeight>, 2> faces_;
    uint64_t faceUses_ = 0;
    std::unique_ptr<LineMeasure> lines_;
    std::unordered_multimap<uint64_t, Entry> labels_;
    using MeasuredMap = std::unordered_multimap<uint64_t, Measured>;
    MeasuredMap measured_;
    /// Nodes for measured_, made when the cache is and given back when an extent is dropped, so a new
    /// text's extent is kept without an allocation; their texts have room for kKeptText bytes.
    std::vector<MeasuredMap::node_type> spareMeasured_;
    static constexpr size_t kKeptText = 47;
    /// A node for measured_ keyed by the arguments (already clamped), from the spares while they last.
    MeasuredMap::node_type MeasuredNode(uint64_t hash, std::string_view text, int size, bool bold, int wrap, int align);
    std::vector<std::unordered_multimap<uint64_t, Entry>::iterator> stale_; // EndFrame's, kept for its room
    // Pictures rendered and measured but not made into textures yet: the one Measure rendered last, and
    // the labels the helpers made, until a Get takes them or the frame ends.
    struct Spare {
        Key key;
        Extent extent;
        SDL_Surface* surface = nullptr;
    };
    Spare lastMeasured_;
    std::vector<Spare> spares_;
    struct Prefetching; // the labels being rendered ahead, and the threads rendering them
    std::unique_ptr<Prefetching> prefetching_;
    uint64_t frame_ = 0;
    long renderedHere_ = 0;
    Label none_;
};

template <class MeasureSize> int SdlTextCache::Shrink(int px, const Fit& fit, MeasureSize measure) {
    Extent tried = measure(px);
    for (int tries = 0; tries < 16 && px > fit.smallest && tried.drawn; ++tries) {
        const int holds = std::max(1, int(fit.height / float(std::max(tried.lineSkip, 1))));
        const bool wide = float(tried.width) > fit.width, tall = tried.lines > holds;
        if (!wide && !tall)
            break;
        int next = px - 1;
        if (wide)
            next = std::min(next, int(std::floor(float(px) * fit.width / float(tried.width))));
        if (tall)
            next = std::min(next, int(std::floor(float(px) * 0.92f)));
        px = std::max(fit.smallest, next);
        tried = measure(px);
    }
    return px;
}

} // namespace engine
