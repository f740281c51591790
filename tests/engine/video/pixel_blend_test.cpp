// SPDX-License-Identifier: MIT
// Our translucent fill against SDL's software renderer on the same pixels: every byte must agree, over
// colours, every alpha, odd widths, rects past the picture's edges and clip rects.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <functional>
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

/// An ARGB surface holding `pixels` and a software renderer drawing into it.
struct SdlTarget {
    explicit SdlTarget(const std::vector<uint32_t>& pixels) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (renderer)
            for (int y = 0; y < kH; ++y)
                std::memcpy(static_cast<Uint8*>(surface->pixels) + y * surface->pitch, &pixels[size_t(y * kW)],
                            kW * 4);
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
        std::vector<uint32_t> out(static_cast<size_t>(kW * kH));
        for (int y = 0; y < kH; ++y)
            std::memcpy(&out[size_t(y * kW)], static_cast<Uint8*>(surface->pixels) + y * surface->pitch, kW * 4);
        return out;
    }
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

std::vector<uint32_t> Ours(std::vector<uint32_t> pixels, const std::function<void(pixel_blend::Pixels)>& draw) {
    draw({pixels.data(), kW, kW, kH});
    return pixels;
}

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
