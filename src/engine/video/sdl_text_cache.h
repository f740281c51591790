// SPDX-License-Identifier: MIT
// Backend only (included by the SDL renderer's sources): text rendered to textures with SDL2_ttf,
// cached by content so a label is rendered again only when its text, size or layout changes. One font
// face per weight serves every size: a face of its own for each size would be opened, read and hinted
// anew each time, and the shrinking labels try many sizes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class Logger;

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
    };

    /// A label's size and lines as Get would make it, without its texture.
    struct Extent {
        bool drawn = false; // the text renders (Get then gives a texture, unless the upload fails)
        int width = 0, height = 0, lines = 0, lineSkip = 0;
    };

    SdlTextCache(SDL_Renderer* renderer, Logger& log);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    /// `text` at `pixelSize` (clamped to 1..512), lines broken at '\n' and, when `wrapWidth` > 0, at that
    /// many pixels; `align` 0 left, 1 centre, 2 right. An empty text, or no font, gives no texture.
    const Label& Get(std::string_view text, int pixelSize, bool bold, int wrapWidth, int align);
    /// The extent Get gives for the same arguments, for layout that tries sizes before it picks one: the
    /// text is laid out and rendered but no texture is made. The last picture measured is kept for the
    /// Get that usually follows, so the size picked is not rendered twice.
    Extent Measure(std::string_view text, int pixelSize, bool bold, int wrapWidth, int align);

    /// Frames a label may go unused before its texture is freed (counted labels flash in and out).
    static constexpr uint64_t kKeepFrames = 120;

    /// Call once per frame: labels (and extents) unused for more than kKeepFrames frames are freed.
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
    };
    TTF_Font* Font(int pixelSize, bool bold);
    /// The label's white glyphs on transparent (null when it cannot be rendered) and its extent.
    SDL_Surface* Render(const Key& key, Extent& extent);
    static void FindInk(SDL_Surface* surface, Label& label);
    static uint64_t Hash(std::string_view text, int size, bool bold, int wrap, int align);
    void DropSpare();

    SDL_Renderer* renderer_;
    Logger& log_;
    bool ttfReady_ = false;
    bool fontWarned_ = false;
    Face faces_[2]; // regular, bold
    std::unordered_multimap<uint64_t, Entry> labels_;
    std::unordered_multimap<uint64_t, Measured> measured_;
    // The picture Measure rendered last, until a Get takes it or the frame ends.
    Key spareKey_;
    Extent spareExtent_;
    SDL_Surface* spare_ = nullptr;
    uint64_t frame_ = 0;
    Label none_;
};

} // namespace engine
