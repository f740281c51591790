// SPDX-License-Identifier: MIT
// Depends on SDL2_ttf and the DejaVu fonts (fonts-dejavu-core). Without a font, texts are not drawn and
// one warning says why.
#include "engine/video/sdl_text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

#include "engine/core/logger.h"

namespace engine {

namespace {

constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

} // namespace

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, Logger& log) : renderer_(renderer), log_(log) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_)
        log_.Write(LogLevel::WARNING, std::string("Text disabled: TTF_Init failed: ") + TTF_GetError());
}

SdlTextCache::~SdlTextCache() {
    Invalidate();
    for (Face& face : faces_)
        if (face.font)
            TTF_CloseFont(face.font);
    if (ttfReady_)
        TTF_Quit();
}

void SdlTextCache::Invalidate() {
    for (auto& [hash, entry] : labels_)
        if (entry.label.texture)
            SDL_DestroyTexture(entry.label.texture);
    labels_.clear();
    DropSpare();
}

void SdlTextCache::DropSpare() {
    if (spare_)
        SDL_FreeSurface(spare_);
    spare_ = nullptr;
}

TTF_Font* SdlTextCache::Font(int pixelSize, bool bold) {
    if (!ttfReady_)
        return nullptr;
    Face& face = faces_[bold ? 1 : 0];
    if (!face.font && !face.failed) {
        face.font = TTF_OpenFont(bold ? kBold : kRegular, pixelSize);
        face.size = pixelSize;
        face.failed = !face.font;
        if (face.failed && !fontWarned_) {
            fontWarned_ = true;
            log_.Write(LogLevel::WARNING, std::string("Text disabled: cannot open ") + (bold ? kBold : kRegular) +
                                              ": " + TTF_GetError());
        }
    }
    if (face.font && face.size != pixelSize) {
        // A new size drops the glyphs of the old one; they are the same as a face opened at this size makes.
        if (TTF_SetFontSize(face.font, pixelSize) != 0) {
            face.size = 0; // tried again next time
            return nullptr;
        }
        face.size = pixelSize;
    }
    return face.font;
}

SDL_Surface* SdlTextCache::Render(const Key& key, Extent& extent) {
    extent = {};
    TTF_Font* font = Font(key.size, key.bold);
    if (!font)
        return nullptr;
    // SDL_ttf splits a word longer than the wrap width; widen the wrap to the longest word instead,
    // so a narrow label overflows its rect rather than breaking a word apart.
    int wrap = key.wrap;
    if (wrap > 0) {
        size_t start = 0;
        std::string word;
        while (start < key.text.size()) {
            size_t end = key.text.find_first_of(" \n\t", start);
            if (end == std::string::npos)
                end = key.text.size();
            if (end > start) {
                word.assign(key.text, start, end - start);
                int w = 0, wordHeight = 0;
                if (TTF_SizeUTF8(font, word.c_str(), &w, &wordHeight) == 0)
                    wrap = std::max(wrap, w + 1);
            }
            start = end + 1;
        }
    }
    TTF_SetFontWrappedAlign(font, key.align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                  : key.align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                   : TTF_WRAPPED_ALIGN_RIGHT);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), SDL_Color{255, 255, 255, 255}, Uint32(wrap));
    if (!s)
        return nullptr;
    extent.drawn = true;
    extent.width = s->w;
    extent.height = s->h;
    extent.lineSkip = std::max(1, TTF_FontLineSkip(font));
    // SDL_ttf stacks lines a line skip apart, the last one a font height tall.
    extent.lines = 1 + std::max(0, int(std::lround(double(s->h - TTF_FontHeight(font)) / extent.lineSkip)));
    return s;
}

void SdlTextCache::FindInk(SDL_Surface* s, Label& label) {
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0)
        return;
    // Blended text is 32-bit with alpha; a glyph's pixel is one with any alpha at all.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    if (s->format->BytesPerPixel == 4 && s->format->Amask) {
        for (int y = 0; y < s->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x)
                if (row[x] & s->format->Amask) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        }
    }
    if (SDL_MUSTLOCK(s))
        SDL_UnlockSurface(s);
    if (x1 >= x0)
        label.inkX = x0, label.inkY = y0, label.inkWidth = x1 - x0 + 1, label.inkHeight = y1 - y0 + 1;
}

uint64_t SdlTextCache::Hash(std::string_view text, int size, bool bold, int wrap, int align) {
    uint64_t h = std::hash<std::string_view>{}(text);
    const uint64_t parts[] = {uint64_t(size), uint64_t(bold), uint64_t(uint32_t(wrap)), uint64_t(align)};
    for (uint64_t p : parts)
        h ^= p + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

const SdlTextCache::Label& SdlTextCache::Get(std::string_view text, int pixelSize, bool bold, int wrapWidth,
                                             int align) {
    if (text.empty())
        return none_;
    pixelSize = std::clamp(pixelSize, 1, 512);
    wrapWidth = std::max(wrapWidth, 0);
    const uint64_t h = Hash(text, pixelSize, bold, wrapWidth, align);
    auto [first, last] = labels_.equal_range(h);
    for (auto it = first; it != last; ++it) {
        Entry& e = it->second;
        if (e.key.Is(text, pixelSize, bold, wrapWidth, align)) {
            e.lastUsed = frame_;
            return e.label;
        }
    }

    Entry entry{{std::string(text), pixelSize, wrapWidth, align, bold}, {}, frame_};
    Extent extent;
    SDL_Surface* s = nullptr;
    if (spare_ && spareKey_.Is(text, pixelSize, bold, wrapWidth, align)) {
        s = spare_, extent = spareExtent_;
        spare_ = nullptr;
    } else {
        s = Render(entry.key, extent);
    }
    if (s) {
        entry.label.texture = SDL_CreateTextureFromSurface(renderer_, s);
        entry.label.width = extent.width;
        entry.label.height = extent.height;
        entry.label.lineSkip = extent.lineSkip;
        entry.label.lines = extent.lines;
        FindInk(s, entry.label);
        SDL_FreeSurface(s);
        if (entry.label.texture) {
            SDL_SetTextureBlendMode(entry.label.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(entry.label.texture, SDL_ScaleModeLinear);
        }
    }
    // Stored even when rendering failed, so a bad string is not retried every frame.
    return labels_.emplace(h, std::move(entry))->second.label;
}

SdlTextCache::Extent SdlTextCache::Measure(std::string_view text, int pixelSize, bool bold, int wrapWidth, int align) {
    if (text.empty())
        return {};
    pixelSize = std::clamp(pixelSize, 1, 512);
    wrapWidth = std::max(wrapWidth, 0);
    const uint64_t h = Hash(text, pixelSize, bold, wrapWidth, align);
    auto [first, last] = labels_.equal_range(h);
    for (auto it = first; it != last; ++it)
        if (const Entry& e = it->second; e.key.Is(text, pixelSize, bold, wrapWidth, align)) {
            const Label& l = e.label;
            return {l.texture != nullptr, l.width, l.height, l.lines, l.lineSkip};
        }
    auto [from, to] = measured_.equal_range(h);
    for (auto it = from; it != to; ++it)
        if (Measured& m = it->second; m.key.Is(text, pixelSize, bold, wrapWidth, align)) {
            m.lastUsed = frame_;
            return m.extent;
        }
    Measured m{{std::string(text), pixelSize, wrapWidth, align, bold}, {}, frame_};
    SDL_Surface* s = Render(m.key, m.extent);
    DropSpare();
    if (s) {
        spare_ = s;
        spareKey_ = m.key;
        spareExtent_ = m.extent;
    }
    return measured_.emplace(h, std::move(m))->second.extent;
}

void SdlTextCache::EndFrame() {
    ++frame_;
    DropSpare();
    if (frame_ % 60 != 0)
        return;
    for (auto it = measured_.begin(); it != measured_.end();)
        it = frame_ - it->second.lastUsed > kKeepFrames ? measured_.erase(it) : std::next(it);
    for (auto it = labels_.begin(); it != labels_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.label.texture)
                SDL_DestroyTexture(it->second.label.texture);
            it = labels_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
