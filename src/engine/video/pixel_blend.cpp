// SPDX-License-Identifier: MIT
// A plain loop over 32-bit pixels, two channels a multiply, so that the compiler vectorises it.
#include "engine/video/pixel_blend.h"

#include <algorithm>
#include <cstddef>

namespace engine::pixel_blend {

Box Clipped(Box rect, Box clip, int w, int h) {
    const int x0 = std::max({rect.x, clip.x, 0}), y0 = std::max({rect.y, clip.y, 0});
    const int x1 = std::min({rect.x + rect.w, clip.x + clip.w, w});
    const int y1 = std::min({rect.y + rect.h, clip.y + clip.h, h});
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void FillBlended(Pixels dst, Box rect, Box clip, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const Box at = Clipped(rect, clip, dst.w, dst.h);
    // d + floor((c - d) * a / 256) = floor((c * a + d * (256 - a)) / 256): no negative term, so two
    // channels share one 32-bit multiply without spilling into each other.
    const uint32_t keep = 256u - a;
    const uint32_t rb = ((uint32_t(r) << 16) | b) * a, gg = (uint32_t(g) << 8) * a;
    for (int y = 0; y < at.h; ++y) {
        uint32_t* row = dst.data + static_cast<std::ptrdiff_t>(at.y + y) * dst.pitch + at.x;
        for (int x = 0; x < at.w; ++x) {
            const uint32_t d = row[x];
            const uint32_t drb = (((d & 0xff00ffu) * keep + rb) >> 8) & 0xff00ffu;
            const uint32_t dg = (((d & 0xff00u) * keep + gg) >> 8) & 0xff00u;
            row[x] = 0xff000000u | drb | dg;
        }
    }
}

} // namespace engine::pixel_blend
