// SPDX-License-Identifier: MIT
// A CPU-side RGBA8 picture and the magenta placeholder for broken sprites.
#include "engine/render/image.h"

#include <algorithm>
#include <cassert>

namespace engine {

Image::Image(int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    width_ = width;
    height_ = height;
    bytes_.assign(size_t(width) * size_t(height) * 4, 0);
}

Rgba8 Image::At(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < width_ && y < height_);
    const uint8_t* p = &bytes_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, Rgba8 c) {
    assert(x >= 0 && y >= 0 && x < width_ && y < height_);
    uint8_t* p = &bytes_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

Image MakePlaceholder(int width, int height) {
    Image img(std::max(width, 1), std::max(height, 1));
    // Cells scale with the image so the pattern reads at any size, but never finer than 2 pixels.
    const int cell = std::max(2, std::min(img.width(), img.height()) / 4);
    constexpr Rgba8 kMagenta{255, 0, 255, 255};
    constexpr Rgba8 kDark{64, 0, 64, 255};
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.Set(x, y, ((x / cell + y / cell) % 2) ? kDark : kMagenta);
    return img;
}

} // namespace engine
