// SPDX-License-Identifier: MIT
// The fill is a plain loop over 32-bit pixels, two channels a multiply, which the compiler vectorises.
// The copies need a select per pixel and 16-bit products, so they are written for SSE2's eight 16-bit
// lanes (every product here is at most 255 * 255 and fits), with a plain loop for the rest of a row and
// for targets without SSE2 (the browser build).
#include "engine/video/pixel_blend.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::pixel_blend {

Box Clipped(Box rect, Box clip, int w, int h) {
    const int x0 = std::max({rect.x, clip.x, 0}), y0 = std::max({rect.y, clip.y, 0});
    const int x1 = std::min({rect.x + rect.w, clip.x + clip.w, w});
    const int y1 = std::min({rect.y + rect.h, clip.y + clip.h, h});
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void FillBlended(Pixels dst, Box rect, Box clip, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const Box at = Clipped(rect, clip, dst.w, dst.h);
    // d + floor((c - d) * a / 256) = floor((c * a + d * (256 - a)) / 256): no negative term, and at most
    // 255 * 256, so it fits a 16-bit lane, or two channels of a 32-bit multiply.
    const uint32_t keep = 256u - a;
    const uint32_t rb = ((uint32_t(r) << 16) | b) * a, gg = (uint32_t(g) << 8) * a;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), opaque = _mm_set1_epi32(int(0xff000000u));
    const __m128i keepLanes = _mm_set1_epi16(short(keep));
    const __m128i colour = _mm_setr_epi16(short(b * a), short(g * a), short(r * a), 0, short(b * a), short(g * a),
                                          short(r * a), 0);
#endif
    for (int y = 0; y < at.h; ++y) {
        uint32_t* row = dst.data + static_cast<std::ptrdiff_t>(at.y + y) * dst.pitch + at.x;
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= at.w; x += 4) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            const __m128i lo =
                _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keepLanes), colour), 8);
            const __m128i hi =
                _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keepLanes), colour), 8);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
        }
#endif
        for (; x < at.w; ++x) {
            const uint32_t d = row[x];
            const uint32_t drb = (((d & 0xff00ffu) * keep + rb) >> 8) & 0xff00ffu;
            const uint32_t dg = (((d & 0xff00u) * keep + gg) >> 8) & 0xff00u;
            row[x] = 0xff000000u | drb | dg;
        }
    }
}

namespace {

/// floor(x / 255) for every x below 65536.
constexpr uint32_t Div255(uint32_t x) {
    return (x * 0x8081u) >> 23;
}

uint32_t BlendedPixel(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24, keep = 255u - a;
    if (a == 0)
        return d;
    if (a == 255)
        return s;
    // Red and blue in one pair of 16-bit lanes, alpha and green in the other.
    const uint32_t srb = ((s & 0xff00ffu) * a >> 8) & 0xff00ffu;
    const uint32_t sag = ((((s >> 8) & 0xffu) | 0xff0000u) * a >> 8) & 0xff00ffu;
    const uint32_t drb = ((d & 0xff00ffu) * keep >> 8) & 0xff00ffu;
    const uint32_t dag = (((d >> 8) & 0xff00ffu) * keep >> 8) & 0xff00ffu;
    return srb + drb + ((sag + dag) << 8);
}

uint32_t ModulatedPixel(uint32_t s, uint32_t d, uint32_t r, uint32_t g, uint32_t b, uint32_t alpha) {
    const uint32_t a = Div255((s >> 24) * alpha), keep = 255u - a;
    auto channel = [&](int shift, uint32_t m) {
        const uint32_t c = Div255(Div255(((s >> shift) & 0xffu) * m) * a);
        return (c + Div255(keep * ((d >> shift) & 0xffu))) << shift;
    };
    return ((a + Div255(keep * (d >> 24))) << 24) | channel(16, r) | channel(8, g) | channel(0, b);
}

#if defined(__SSE2__)
/// floor(x / 255) in each unsigned 16-bit lane.
inline __m128i Div255(__m128i x) {
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(short(0x8081))), 7);
}

/// Each pixel's alpha `a` (in the low byte of its 32 bits) spread over its four 16-bit lanes: pixels 0
/// and 1 in `lo`, 2 and 3 in `hi`.
inline void SpreadAlpha(__m128i a, __m128i& lo, __m128i& hi) {
    const __m128i twice = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    lo = _mm_unpacklo_epi32(twice, twice);
    hi = _mm_unpackhi_epi32(twice, twice);
}
#endif

/// Runs `row(dst, src, n)` over each row of the part of `at` within `clip` and the picture.
template <typename Row>
void EachRow(Pixels dst, Box at, Box clip, const uint32_t* src, int srcPitch, Row row) {
    const Box part = Clipped(at, clip, dst.w, dst.h);
    for (int y = 0; y < part.h; ++y)
        row(dst.data + static_cast<std::ptrdiff_t>(part.y + y) * dst.pitch + part.x,
            src + static_cast<std::ptrdiff_t>(part.y - at.y + y) * srcPitch + (part.x - at.x), part.w);
}

} // namespace

void CopyPlain(Pixels dst, Box at, Box clip, const uint32_t* src, int srcPitch) {
    EachRow(dst, at, clip, src, srcPitch,
            [](uint32_t* out, const uint32_t* from, int n) { std::memcpy(out, from, size_t(n) * 4); });
}

void CopyBlended(Pixels dst, Box at, Box clip, const uint32_t* src, int srcPitch) {
    EachRow(dst, at, clip, src, srcPitch, [](uint32_t* out, const uint32_t* from, int n) {
        int x = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128(), opaque = _mm_set1_epi32(int(0xff000000u));
        const __m128i full = _mm_set1_epi16(255);
        for (; x + 4 <= n; x += 4) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
            const __m128i alpha = _mm_and_si128(s, opaque);
            const __m128i isOpaque = _mm_cmpeq_epi32(alpha, opaque), isClear = _mm_cmpeq_epi32(alpha, zero);
            const int opaqueMask = _mm_movemask_epi8(isOpaque), clearMask = _mm_movemask_epi8(isClear);
            if (opaqueMask == 0xffff) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), s);
                continue;
            }
            if (clearMask == 0xffff)
                continue;
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
            __m128i alo, ahi;
            SpreadAlpha(_mm_srli_epi32(s, 24), alo, ahi);
            const __m128i s255 = _mm_or_si128(s, opaque); // the source's alpha taken as 255
            auto half = [&](__m128i sh, __m128i dh, __m128i ah) {
                return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sh, ah), 8),
                                     _mm_srli_epi16(_mm_mullo_epi16(dh, _mm_sub_epi16(full, ah)), 8));
            };
            const __m128i lo = half(_mm_unpacklo_epi8(s255, zero), _mm_unpacklo_epi8(d, zero), alo);
            const __m128i hi = half(_mm_unpackhi_epi8(s255, zero), _mm_unpackhi_epi8(d, zero), ahi);
            __m128i mixed = _mm_packus_epi16(lo, hi);
            mixed = _mm_or_si128(_mm_and_si128(isOpaque, s), _mm_andnot_si128(isOpaque, mixed));
            mixed = _mm_or_si128(_mm_and_si128(isClear, d), _mm_andnot_si128(isClear, mixed));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), mixed);
        }
#endif
        for (; x < n; ++x)
            out[x] = BlendedPixel(from[x], out[x]);
    });
}

void CopyModulated(Pixels dst, Box at, Box clip, const uint32_t* src, int srcPitch, uint8_t r, uint8_t g,
                   uint8_t b, uint8_t alpha) {
    EachRow(dst, at, clip, src, srcPitch, [&](uint32_t* out, const uint32_t* from, int n) {
        int x = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
        const __m128i alphaMask = _mm_set1_epi32(int(0xff000000u));
        // The colour in each pixel's lanes (B, G, R, A from the lowest), the alpha lane given the alpha.
        const __m128i tint = _mm_setr_epi16(b, g, r, alpha, b, g, r, alpha);
        const __m128i keepAlphaLane = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
        const __m128i mod = _mm_set1_epi16(alpha);
        for (; x + 4 <= n; x += 4) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
            const __m128i sourceAlpha = _mm_and_si128(s, alphaMask);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(sourceAlpha, zero)) == 0xffff)
                continue; // wholly clear: each pixel stays
            if (alpha == 255 && _mm_movemask_epi8(_mm_cmpeq_epi32(sourceAlpha, alphaMask)) == 0xffff) {
                // Wholly opaque: c * 255 / 255 is c, and nothing of the pixel under it is left.
                const __m128i lo = Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), tint));
                const __m128i hi = Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), tint));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
                continue;
            }
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
            __m128i alo, ahi;
            SpreadAlpha(_mm_srli_epi32(s, 24), alo, ahi);
            auto half = [&](__m128i sh, __m128i dh, __m128i ah) {
                const __m128i a = Div255(_mm_mullo_epi16(ah, mod));
                // c * a / 255 on the colour; the alpha lane, a already, times 255 / 255.
                const __m128i c = Div255(
                    _mm_mullo_epi16(Div255(_mm_mullo_epi16(sh, tint)), _mm_or_si128(a, keepAlphaLane)));
                const __m128i under = Div255(_mm_mullo_epi16(dh, _mm_sub_epi16(full, a)));
                return _mm_add_epi16(c, under);
            };
            const __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), alo);
            const __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), ahi);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
        }
#endif
        for (; x < n; ++x)
            out[x] = ModulatedPixel(from[x], out[x], r, g, b, alpha);
    });
}

} // namespace engine::pixel_blend
