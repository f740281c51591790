// SPDX-License-Identifier: MIT
// The root of a UI tree drawn over the world: a reference resolution, the rule that scales it to the
// screen, and a sorting order among canvases.
#pragma once

#include "engine/scene/component.h"
#include "engine/core/math.h"

namespace engine {

enum class CanvasScaleMode {
    /// Keeps the whole reference rectangle on screen and adds room along the longer side (a 1080 x 2340
    /// phone gets a 720 x 1560 canvas); the default, so nothing laid out for 720 x 1280 is cut off.
    EXPAND,
    /// Fills the screen with the reference rectangle and lets the longer side overflow.
    SHRINK,
    /// Blends between matching the width (0) and the height (1) in log space.
    MATCH_WIDTH_OR_HEIGHT,
    /// One canvas unit is `constantScale` pixels whatever the screen.
    CONSTANT_PIXEL_SIZE,
};

/// A canvas on an object that has no canvas above it is a root: its rect covers the screen whatever
/// the object's RectTransform says, and its own transform is ignored. A canvas under another one is
/// drawn as part of that tree.
class Canvas : public Component {
public:
    Vec2 referenceResolution() const { return reference_; }
    void SetReferenceResolution(Vec2 r) {
        reference_ = r;
        LayoutChanged();
    }
    CanvasScaleMode scaleMode() const { return mode_; }
    void SetScaleMode(CanvasScaleMode m) {
        mode_ = m;
        LayoutChanged();
    }
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m) {
        match_ = m;
        LayoutChanged();
    }
    float constantScale() const { return constant_; }
    void SetConstantScale(float s) {
        constant_ = s;
        LayoutChanged();
    }
    /// Higher orders draw on top and are hit first; equal orders follow creation order.
    int sortingOrder() const { return order_; }
    void SetSortingOrder(int order) { order_ = order; }

    /// Screen pixels per canvas unit on a screen of this size (always > 0).
    float ScaleFactor(int screenWidth, int screenHeight) const;
    /// The canvas size in canvas units on a screen of this size.
    Vec2 CanvasSize(int screenWidth, int screenHeight) const;

private:
    Vec2 reference_{720, 1280};
    CanvasScaleMode mode_ = CanvasScaleMode::EXPAND;
    float match_ = 0.5f;
    float constant_ = 1;
    int order_ = 0;
};

} // namespace engine
