// SPDX-License-Identifier: MIT
// Backend only: how the SDL renderer sizes what it draws. The texture cache's first-frame prefetch
// works its raster scales out with the same code, so it asks for exactly what the drawing will.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"

namespace engine {

/// Screen pixels per local unit of a mapping.
inline float LinearScale(const Affine2& m) {
    return std::sqrt(std::fabs(m.Determinant()));
}

/// The part of `rect` a w x h picture fills: all of it, or, keeping its aspect, the centred largest part.
inline UiRect FittedRect(const UiRect& rect, bool preserveAspect, int w, int h) {
    UiRect fitted = rect;
    if (!preserveAspect || w <= 0 || h <= 0)
        return fitted;
    const float aspect = float(w) / float(h);
    if (rect.width / std::max(rect.height, 1e-6f) > aspect) {
        fitted.width = rect.height * aspect;
        fitted.x = rect.center().x - fitted.width * 0.5f;
    } else {
        fitted.height = rect.width / aspect;
        fitted.y = rect.center().y - fitted.height * 0.5f;
    }
    return fitted;
}

} // namespace engine
