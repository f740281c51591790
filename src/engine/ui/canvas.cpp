// SPDX-License-Identifier: MIT
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Divides the screen by the reference resolution on each axis and merges the two ratios by mode
// into pixels per canvas unit; CanvasSize divides the screen by that same factor, with the same
// one-pixel minimum.
float Canvas::ScaleFactor(int screenWidth, int screenHeight) const {
    const float w = float(std::max(screenWidth, 1)), h = float(std::max(screenHeight, 1));
    const float sx = w / std::max(reference_.x, 1.0f), sy = h / std::max(reference_.y, 1.0f);
    float s = 1;
    switch (mode_) {
    case CanvasScaleMode::EXPAND:
        s = std::min(sx, sy);
        break;
    case CanvasScaleMode::SHRINK:
        s = std::max(sx, sy);
        break;
    case CanvasScaleMode::MATCH_WIDTH_OR_HEIGHT: {
        const float m = std::clamp(match_, 0.0f, 1.0f);
        // Averaging logarithms makes opposite ratios cancel: 2 and 0.5 with m = 0.5 give 1, not
        // 1.25.
        s = std::exp2(std::log2(sx) * (1 - m) + std::log2(sy) * m);
        break;
    }
    case CanvasScaleMode::CONSTANT_PIXEL_SIZE:
        s = constant_;
        break;
    }
    return s > 1e-6f ? s : 1e-6f;
}

Vec2 Canvas::CanvasSize(int screenWidth, int screenHeight) const {
    const float s = ScaleFactor(screenWidth, screenHeight);
    return {float(std::max(screenWidth, 1)) / s, float(std::max(screenHeight, 1)) / s};
}

} // namespace engine
