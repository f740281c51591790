// SPDX-License-Identifier: MIT
// A large translucent fill (the shade behind a panel) done straight on 32-bit ARGB pixels with the same
// rounding as SDL 2.26's software blitter, so that a frame drawn with it is byte for byte the frame SDL
// would draw; SdlRenderer checks it against SDL before it uses it.
#pragma once

#include <cstdint>

namespace engine::pixel_blend {

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

/// A 32-bit ARGB picture: `pitch` pixels from one row to the next.
struct Pixels {
    uint32_t* data = nullptr;
    int pitch = 0, w = 0, h = 0;
};

/// The part of `rect` within `clip` and within a w x h picture (w or h 0 when nothing is left).
Box Clipped(Box rect, Box clip, int w, int h);

/// Blends the colour (r, g, b) at alpha `a` (1..254) over the pixels of `rect` within `clip`, as SDL blends
/// an opaque picture drawn at that alpha: each channel d + floor((c - d) * a / 256), the alpha channel set
/// to 255.
void FillBlended(Pixels dst, Box rect, Box clip, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

} // namespace engine::pixel_blend
