// SPDX-License-Identifier: MIT
// Our translucent fill and picture copies against SDL's software renderer on the same pixels: every byte
// must agree, over colours, tints, every alpha, odd widths, rects past the picture's edges and clip rects.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/video/pixel_blend.h"

using namespace engine;
using pixel_blend::Box;

namespace {

constexpr int kW = 41, kH = 23;

/// A deterministic jumble of colours and alphas, with every so often a pixel wholly clear or opaque.
std::vector<uint32_t> Jumble(uint32_t seed, int count) {
    std::vector<uint32_t> out(static_cast<size_t>(count));
    for (uint32_t& p : out) {
        seed = seed * 1664525u + 1013904223u;
        p = seed ^ (seed >> 13);
        if ((seed >> 28) == 0)
            p &= 0x00ffffffu;
        else if ((seed >> 28) == 1)
            p |= 0xff000000u;
    }
    return out;
}

/// An ARGB surface holding `pixels` (w x h) and a software renderer drawing into it.
struct SdlTarget {
    explicit SdlTarget(const std::vector<uint32_t>& pixels, int width = kW, int height = kH)
        : w(width), h(height) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (renderer)
            for (int y = 0; y < h; ++y)
                std::memcpy(static_cast<Uint8*>(surface->pixels) + y * surface->pitch, &pixels[size_t(y * w)],
                            size_t(w) * 4);
    }
    ~SdlTarget() {
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (surface)
            SDL_FreeSurface(surface);
    }
    SdlTarget(const SdlTarget&) = delete;
    SdlTarget& operator=(const SdlTarget&) = delete;
    /// Draws `texture` at `at`, within `clip` (none when its width is 0), and returns the surface's pixels.
    std::vector<uint32_t> Copy(SDL_Texture* texture, const Box& at, const Box& clip) {
        if (clip.w > 0) {
            const SDL_Rect c{clip.x, clip.y, clip.w, clip.h};
            SDL_RenderSetClipRect(renderer, &c);
        }
        const SDL_Rect to{at.x, at.y, at.w, at.h};
        SDL_RenderCopy(renderer, texture, nullptr, &to);
        SDL_RenderFlush(renderer);
        std::vector<uint32_t> out(static_cast<size_t>(w * h));
        for (int y = 0; y < h; ++y)
            std::memcpy(&out[size_t(y * w)], static_cast<Uint8*>(surface->pixels) + y * surface->pitch,
                        size_t(w) * 4);
        return out;
    }
    /// A w x h picture of `pixels` (`pitch` apart) drawn blended, with the given colour and alpha.
    SDL_Texture* Picture(const uint32_t* pixels, int pw, int ph, int pitch, const SDL_Color& mod) {
        SDL_Texture* t =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, pw, ph);
        if (t) {
            SDL_UpdateTexture(t, nullptr, pixels, pitch * 4);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(t, mod.r, mod.g, mod.b);
            SDL_SetTextureAlphaMod(t, mod.a);
        }
        return t;
    }
    int w, h;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

struct Case {
    Box rect;
    Box clip; // w 0: none
};

// Whole, odd widths, one pixel wide, past every edge, clipped, clipped to nothing.
const Case kCases[] = {
    {{0, 0, kW, kH}, {}},           {{3, 2, 13, 5}, {}},          {{7, 4, 1, 11}, {}},
    {{-5, -3, 20, 9}, {}},          {{30, 15, 17, 12}, {}},       {{2, 1, 37, 19}, {4, 3, 9, 7}},
    {{-2, 5, 45, 3}, {10, 0, 31, 23}}, {{5, 5, 9, 9}, {20, 20, 3, 3}},
};

Box ClipOf(const Case& c) {
    return c.clip.w > 0 ? c.clip : Box{0, 0, kW, kH};
}

std::vector<uint32_t> Ours(std::vector<uint32_t> pixels, const std::function<void(pixel_blend::Pixels)>& draw,
                           int w = kW, int h = kH) {
    draw({pixels.data(), w, w, h});
    return pixels;
}

/// Empty when equal, else where the first pixel differs and both values.
std::string FirstDifference(const std::vector<uint32_t>& got, const std::vector<uint32_t>& expected, int w) {
    for (size_t i = 0; i < got.size() && i < expected.size(); ++i)
        if (got[i] != expected[i]) {
            char text[96];
            std::snprintf(text, sizeof text, "at %d,%d: ours %08x, SDL's %08x", int(i) % w, int(i) / w,
                          got[i], expected[i]);
            return text;
        }
    return got.size() == expected.size() ? "" : "sizes differ";
}

/// Our copy of the picture as SDL would draw it with `mod`: no modulation is the plain blended copy.
void OurCopy(pixel_blend::Pixels p, Box at, Box clip, const uint32_t* src, int pitch, const SDL_Color& mod) {
    if ((mod.r & mod.g & mod.b & mod.a) == 255)
        pixel_blend::CopyBlended(p, at, clip, src, pitch);
    else
        pixel_blend::CopyModulated(p, at, clip, src, pitch, mod.r, mod.g, mod.b, mod.a);
}

// None, the dimmed grey of a card that cannot be had, pure and odd tints, alpha alone and with a tint.
const SDL_Color kMods[] = {{255, 255, 255, 255}, {128, 128, 128, 255}, {255, 0, 255, 255},
                           {17, 240, 129, 255},  {0, 0, 0, 255},       {255, 255, 255, 200},
                           {90, 200, 255, 77}};

} // namespace

TEST(PixelBlendTest, FillMatchesSdlAtEveryAlpha) {
    const std::vector<uint32_t> background = Jumble(7, kW * kH);
    const SDL_Color colours[] = {{200, 30, 90, 0}, {0, 0, 0, 0}, {255, 255, 255, 0}, {17, 240, 129, 0}};
    int compared = 0;
    for (const Case& c : kCases)
        for (const SDL_Color& colour : colours)
            for (int a = 1; a <= 254; a += (c.rect.w == kW ? 1 : 23)) {
                SdlTarget sdl(background);
                ASSERT_NE(sdl.renderer, nullptr) << SDL_GetError();
                // The renderer's way for a large translucent fill: an opaque picture of the colour given
                // the fill's alpha.
                SDL_Texture* plain = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_RGB888,
                                                       SDL_TEXTUREACCESS_STREAMING, c.rect.w, c.rect.h);
                ASSERT_NE(plain, nullptr) << SDL_GetError();
                std::vector<uint32_t> same(size_t(c.rect.w * c.rect.h),
                                           uint32_t(colour.r) << 16 | uint32_t(colour.g) << 8 | colour.b);
                SDL_UpdateTexture(plain, nullptr, same.data(), c.rect.w * 4);
                SDL_SetTextureBlendMode(plain, SDL_BLENDMODE_BLEND);
                SDL_SetTextureAlphaMod(plain, Uint8(a));
                const std::vector<uint32_t> expected = sdl.Copy(plain, c.rect, c.clip);
                const std::vector<uint32_t> got = Ours(background, [&](pixel_blend::Pixels p) {
                    pixel_blend::FillBlended(p, c.rect, ClipOf(c), colour.r, colour.g, colour.b, Uint8(a));
                });
                ASSERT_EQ(got, expected) << "rect " << c.rect.x << "," << c.rect.y << " " << c.rect.w << "x"
                                         << c.rect.h << " alpha " << a << " colour " << int(colour.r) << ","
                                         << int(colour.g) << "," << int(colour.b);
                ++compared;
            }
    EXPECT_GT(compared, 1000);
}

TEST(PixelBlendTest, DivisionBy255IsExactForEverySixteenBitValue) {
    // The copies divide by 255 as (x * 0x8081) >> 23; SDL divides.
    for (uint32_t x = 0; x < 65536; ++x)
        ASSERT_EQ((x * 0x8081u) >> 23, x / 255) << x;
}

TEST(PixelBlendTest, CopiesMatchSdlOverRectsAndTints) {
    const std::vector<uint32_t> background = Jumble(11, kW * kH);
    int compared = 0;
    for (const Case& c : kCases)
        for (const SDL_Color& mod : kMods) {
            // A picture kept wider than it is drawn, with runs of opaque and clear pixels among the
            // jumble, some long enough to be copied or skipped whole.
            const int pitch = c.rect.w + 3;
            std::vector<uint32_t> picture = Jumble(uint32_t(compared + 5), pitch * c.rect.h);
            for (size_t i = 0; i < picture.size(); ++i) {
                if (i / 6 % 5 == 0)
                    picture[i] |= 0xff000000u;
                else if (i / 6 % 5 == 1)
                    picture[i] &= 0x00ffffffu;
            }
            SdlTarget sdl(background);
            ASSERT_NE(sdl.renderer, nullptr) << SDL_GetError();
            SDL_Texture* texture = sdl.Picture(picture.data(), c.rect.w, c.rect.h, pitch, mod);
            ASSERT_NE(texture, nullptr) << SDL_GetError();
            const std::vector<uint32_t> expected = sdl.Copy(texture, c.rect, c.clip);
            const std::vector<uint32_t> got = Ours(background, [&](pixel_blend::Pixels p) {
                OurCopy(p, c.rect, ClipOf(c), picture.data(), pitch, mod);
            });
            ASSERT_EQ(FirstDifference(got, expected, kW), "")
                << "rect " << c.rect.x << "," << c.rect.y << " " << c.rect.w << "x" << c.rect.h << " mod "
                << int(mod.r) << "," << int(mod.g) << "," << int(mod.b) << "," << int(mod.a);
            ++compared;
        }
    EXPECT_EQ(compared, 8 * 7);
}

TEST(PixelBlendTest, CopiesMatchSdlForEveryAlphaAndChannelValue) {
    // Row y has alpha y, column x has red x, green 255 - x and blue x ^ 0x5a: every (alpha, value) pair
    // in each channel, over three backgrounds.
    constexpr int n = 256;
    std::vector<uint32_t> picture(size_t(n * n));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            picture[size_t(y * n + x)] =
                uint32_t(y) << 24 | uint32_t(x) << 16 | uint32_t(255 - x) << 8 | uint32_t(x ^ 0x5a);
    for (uint32_t seed : {3u, 8u, 21u}) {
        const std::vector<uint32_t> background = Jumble(seed, n * n);
        for (const SDL_Color& mod : kMods) {
            SdlTarget sdl(background, n, n);
            ASSERT_NE(sdl.renderer, nullptr) << SDL_GetError();
            SDL_Texture* texture = sdl.Picture(picture.data(), n, n, n, mod);
            ASSERT_NE(texture, nullptr) << SDL_GetError();
            const Box whole{0, 0, n, n};
            const std::vector<uint32_t> expected = sdl.Copy(texture, whole, {});
            const std::vector<uint32_t> got = Ours(
                background, [&](pixel_blend::Pixels p) { OurCopy(p, whole, whole, picture.data(), n, mod); },
                n, n);
            // Column by column too, for the loop that finishes a row.
            const std::vector<uint32_t> byColumn = Ours(
                background,
                [&](pixel_blend::Pixels p) {
                    for (int x = 0; x < n; ++x)
                        OurCopy(p, {x, 0, 1, n}, whole, picture.data() + x, n, mod);
                },
                n, n);
            ASSERT_EQ(FirstDifference(byColumn, expected, n), "")
                << "by column, background " << seed << " mod " << int(mod.r) << "," << int(mod.g) << ","
                << int(mod.b) << "," << int(mod.a);
            ASSERT_EQ(FirstDifference(got, expected, n), "")
                << "background " << seed << " mod " << int(mod.r) << "," << int(mod.g) << "," << int(mod.b)
                << "," << int(mod.a);
        }
    }
}
