// SPDX-License-Identifier: MIT
// Backend only (included by the SDL renderer's sources): text rendered to textures with SDL2_ttf,
// cached by content so a label is rendered again only when its text, size or layout changes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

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

    SdlTextCache(SDL_Renderer* renderer, Logger& log);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    /// `text` at `pixelSize` (clamped to 1..512), lines broken at '\n' and, when `wrapWidth` > 0, at that
    /// many pixels; `align` 0 left, 1 centre, 2 right. An empty text, or no font, gives no texture.
    const Label& Get(std::string_view text, int pixelSize, bool bold, int wrapWidth, int align);

    /// Frames a label may go unused before its texture is freed (counted labels flash in and out).
    static constexpr uint64_t kKeepFrames = 120;

    /// Call once per frame: labels unused for more than kKeepFrames frames are freed.
    void EndFrame();
    /// Forgets every texture (the renderer reported them lost); labels render again on use.
    void Invalidate();

private:
    struct Entry {
        std::string text;
        int size = 0, wrap = 0, align = 0;
        bool bold = false;
        Label label;
        uint64_t lastUsed = 0;
    };
    TTF_Font* Font(int pixelSize, bool bold);
    static void FindInk(SDL_Surface* surface, Label& label);
    static uint64_t Hash(std::string_view text, int size, bool bold, int wrap, int align);

    SDL_Renderer* renderer_;
    Logger& log_;
    bool ttfReady_ = false;
    bool fontWarned_ = false;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::unordered_multimap<uint64_t, Entry> labels_;
    uint64_t frame_ = 0;
    Label none_;
};

} // namespace engine
