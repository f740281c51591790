// SPDX-License-Identifier: MIT
// The blends that cost the most in a software-rendered frame (the shade behind a panel, UI pictures
// blended by their own alpha, tinted ones) done straight on 32-bit ARGB pixels with the same rounding as
// SDL 2.26's software blitters, so that a frame drawn with them is byte for byte the frame SDL would
// draw; SdlRenderer checks them against SDL before it uses them.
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

/// Copies the picture `src` (at.w x at.h pixels, `srcPitch` apart) onto `dst` at `at`, within `clip`,
/// every byte as it is: SDL's copy of a picture drawn without blending.
void CopyPlain(Pixels dst, Box at, Box clip, const uint32_t* src, int srcPitch);

/// Blends the picture `src` (at.w x at.h pixels, `srcPitch` apart) over `dst` at `at`, within `clip`, by
/// its own alpha, as SDL copies a blended picture one to one with no colour or alpha modulation: alpha 0
/// leaves the pixel, 255 copies it, any other gives each channel floor(s * a / 256) +
/// floor(d * (255 - a) / 256), the source's alpha channel taken as 255.
void CopyBlended(Pixels dst, Box at, Box clip, const uint32_t* src, int srcPitch);

/// The same copy modulated by the colour (r, g, b) and the alpha `alpha`, as SDL's modulating blend does
/// it, each division by 255 rounded down: the source's alpha a = sa * alpha / 255, each channel
/// c = s * m / 255, then c * a / 255, giving c + (255 - a) * d / 255, and the alpha a + (255 - a) * da / 255.
void CopyModulated(Pixels dst, Box at, Box clip, const uint32_t* src, int srcPitch, uint8_t r, uint8_t g,
                   uint8_t b, uint8_t alpha);

} // namespace engine::pixel_blend
