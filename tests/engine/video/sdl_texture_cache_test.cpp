// SPDX-License-Identifier: MIT
// Pixel images uploaded as textures: a texture is marked opaque (copied without blending) only when every
// one of its pixels is, wherever the one translucent pixel sits.
#include "engine/video/sdl_texture_cache.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "engine/core/logger.h"
#include "engine/render/image.h"
#include "engine/resources/resource_store.h"

using engine::Image;

namespace {

struct OpacityCase {
    const char* name;
    int width, height;
    int translucentX, translucentY; // -1: none
    uint8_t alpha;
    bool opaque;
};
void PrintTo(const OpacityCase& c, std::ostream* os) { *os << c.name; }

class SdlTextureCacheOpacity : public ::testing::TestWithParam<OpacityCase> {};

TEST_P(SdlTextureCacheOpacity, MarksOnlyWhollyOpaqueImages) {
    const OpacityCase& c = GetParam();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    {
        engine::Logger log;
        engine::ResourceStore resources(log, "");
        engine::SdlTextureCache textures(renderer, resources, log);
        auto image = std::make_shared<Image>(c.width, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                image->Set(x, y, {uint8_t(x * 40), uint8_t(y * 40), 7, 255});
        if (c.translucentX >= 0)
            image->Set(c.translucentX, c.translucentY, {255, 255, 255, c.alpha});
        SDL_Texture* texture = textures.ForImage(image, 1);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(textures.IsOpaque(texture), c.opaque);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// Odd and even pixel counts, so the last pixel is checked alone or beside another; the translucent
// pixel first, in the middle, last, and as nearly opaque as it can be.
INSTANTIATE_TEST_SUITE_P(
    Images, SdlTextureCacheOpacity,
    ::testing::Values(OpacityCase{"AllOpaqueEven", 4, 3, -1, -1, 0, true},
                      OpacityCase{"AllOpaqueOdd", 3, 3, -1, -1, 0, true},
                      OpacityCase{"OnePixel", 1, 1, -1, -1, 0, true},
                      OpacityCase{"FirstTranslucent", 4, 3, 0, 0, 254, false},
                      OpacityCase{"MiddleTranslucent", 5, 5, 2, 3, 0, false},
                      OpacityCase{"LastOfOddTranslucent", 3, 3, 2, 2, 128, false},
                      OpacityCase{"LastOfEvenTranslucent", 4, 3, 3, 2, 254, false},
                      OpacityCase{"SecondOfAPairTranslucent", 4, 1, 1, 0, 0, false},
                      OpacityCase{"LastOfARunOfSixteen", 16, 2, 15, 0, 254, false},
                      OpacityCase{"FirstAfterARunOfSixteen", 17, 1, 16, 0, 0, false},
                      OpacityCase{"BigOpaque", 37, 11, -1, -1, 0, true},
                      OpacityCase{"BigLastTranslucent", 37, 11, 36, 10, 254, false}),
    [](const ::testing::TestParamInfo<OpacityCase>& p) { return std::string(p.param.name); });

} // namespace
