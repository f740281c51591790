// SPDX-License-Identifier: MIT
// A CPU-side picture: RGBA8 with straight (not premultiplied) alpha, as the renderer uploads it.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// One pixel, 0..255 per channel; alpha is straight, so rgb is the colour as seen at full opacity.
struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
};

/// Row-major pixels, top row first, 4 bytes per pixel (r, g, b, a) with straight alpha.
class Image {
public:
    Image() = default;
    /// A transparent black image; a non-positive size gives an empty image.
    Image(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    /// The pixel at column x, row y (row 0 is the top). Illegal outside the image.
    Rgba8 At(int x, int y) const;
    void Set(int x, int y, Rgba8 p);

    /// width * height * 4 bytes, ready for a texture upload with pitch width * 4.
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t>& bytes() { return bytes_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> bytes_;
};

/// The stand-in for a missing or broken sprite: an opaque magenta and dark-purple checkerboard, so it
/// is impossible to miss. A size below 1 is raised to 1.
Image MakePlaceholder(int width, int height);

} // namespace engine
