// SPDX-License-Identifier: MIT
// Depends on SDL2_ttf and the DejaVu fonts (fonts-dejavu-core). Without a font, texts are not drawn and
// one warning says why.
#include "engine/video/sdl_text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>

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
    for (auto& [key, font] : fonts_)
        if (font)
            TTF_CloseFont(font);
    if (ttfReady_)
        TTF_Quit();
}

void SdlTextCache::Invalidate() {
    for (auto& [hash, entry] : labels_)
        if (entry.label.texture)
            SDL_DestroyTexture(entry.label.texture);
    labels_.clear();
}

TTF_Font* SdlTextCache::Font(int pixelSize, bool bold) {
    if (!ttfReady_)
        return nullptr;
    auto [it, fresh] = fonts_.try_emplace({pixelSize, bold}, nullptr);
    if (fresh) {
        it->second = TTF_OpenFont(bold ? kBold : kRegular, pixelSize);
        if (!it->second && !fontWarned_) {
            fontWarned_ = true;
            log_.Write(LogLevel::WARNING, std::string("Text disabled: cannot open ") +
                                              (bold ? kBold : kRegular) + ": " + TTF_GetError());
        }
    }
    return it->second;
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
        if (e.size == pixelSize && e.bold == bold && e.wrap == wrapWidth && e.align == align &&
            e.text == text) {
            e.lastUsed = frame_;
            return e.label;
        }
    }

    Entry entry{std::string(text), pixelSize, wrapWidth, align, bold, {}, frame_};
    if (TTF_Font* font = Font(pixelSize, bold)) {
        // SDL_ttf splits a word longer than the wrap width; widen the wrap to the longest word instead,
        // so a narrow label overflows its rect rather than breaking a word apart.
        int wrap = wrapWidth;
        if (wrap > 0) {
            size_t start = 0;
            std::string word;
            while (start < entry.text.size()) {
                size_t end = entry.text.find_first_of(" \n\t", start);
                if (end == std::string::npos)
                    end = entry.text.size();
                if (end > start) {
                    word.assign(entry.text, start, end - start);
                    int w = 0, wordHeight = 0;
                    if (TTF_SizeUTF8(font, word.c_str(), &w, &wordHeight) == 0)
                        wrap = std::max(wrap, w + 1);
                }
                start = end + 1;
            }
        }
        TTF_SetFontWrappedAlign(font, align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                   : TTF_WRAPPED_ALIGN_RIGHT);
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, entry.text.c_str(),
                                                        SDL_Color{255, 255, 255, 255}, Uint32(wrap));
        if (s) {
            entry.label.texture = SDL_CreateTextureFromSurface(renderer_, s);
            entry.label.width = s->w;
            entry.label.height = s->h;
            entry.label.lineSkip = std::max(1, TTF_FontLineSkip(font));
            // SDL_ttf stacks lines a line skip apart, the last one a font height tall.
            entry.label.lines =
                1 + std::max(0, int(std::lround(double(s->h - TTF_FontHeight(font)) / entry.label.lineSkip)));
            FindInk(s, entry.label);
            SDL_FreeSurface(s);
            if (entry.label.texture) {
                SDL_SetTextureBlendMode(entry.label.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(entry.label.texture, SDL_ScaleModeLinear);
            }
        }
    }
    // Stored even when rendering failed, so a bad string is not retried every frame.
    return labels_.emplace(h, std::move(entry))->second.label;
}

void SdlTextCache::EndFrame() {
    ++frame_;
    if (frame_ % 60 != 0)
        return;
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
