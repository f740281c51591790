// SPDX-License-Identifier: MIT
// Placement of a UI element inside its parent's rect: anchors, pivot, anchored position and size delta.
#pragma once

#include <cstdint>

#include "engine/core/affine2.h"
#include "engine/scene/component.h"
#include "engine/core/math.h"

namespace engine {

class Canvas;
class SceneObject;

/// An axis-aligned rectangle: (x, y) is its minimum corner.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    constexpr bool operator==(const UiRect&) const = default;
};

/// Where a UI node lies: its local space has its origin at the pivot, y up, in canvas units.
struct UiFrame {
    /// Local space to canvas space (origin at the canvas's bottom-left corner, y up).
    Affine2 toCanvas;
    Vec2 size;
    Vec2 pivot{0.5f, 0.5f};
    /// The node's rect in its local space.
    UiRect rect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
};

/// Lives beside the object's Transform. The anchored position is the xy of the transform's local
/// position, so tweens of the local position move UI elements; the transform's rotation and scale turn
/// and scale the element and its children about its pivot. Canvas units are reference pixels.
///
/// The anchors are fractions of the parent's rect (0,0 bottom-left .. 1,1 top-right); the element's size
/// is the anchors' span of the parent plus `sizeDelta`; the pivot is a fraction of the element's rect.
/// An object under a canvas without a RectTransform is placed as one with the defaults (centred,
/// 100 x 100).
class RectTransform : public Component {
public:
    enum class Axis { HORIZONTAL, VERTICAL };

    Vec2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vec2 a) { Assign(anchorMin_, a); }
    Vec2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vec2 a) { Assign(anchorMax_, a); }
    /// Sets both anchors.
    void SetAnchors(Vec2 min, Vec2 max) {
        Assign(anchorMin_, min);
        Assign(anchorMax_, max);
    }
    Vec2 pivot() const { return pivot_; }
    void SetPivot(Vec2 p) { Assign(pivot_, p); }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 s) { Assign(sizeDelta_, s); }

    /// The pivot's position relative to the anchors' reference point (the anchors blended by the pivot).
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    /// Offset of the lower-left corner from the lower-left anchor; setting it keeps the upper-right corner.
    Vec2 offsetMin() const;
    void SetOffsetMin(Vec2 v);
    /// Offset of the upper-right corner from the upper-right anchor; setting it keeps the lower-left one.
    Vec2 offsetMax() const;
    void SetOffsetMax(Vec2 v);
    /// Sets the size along `axis` to `size`, keeping the anchors (and the pivot's place).
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    /// The rect in the element's local space (relative to its pivot), for the current screen size.
    /// Outside a canvas the parent counts as zero-sized.
    UiRect rect() const;
    /// The four corners in screen pixels (origin top-left, y down): bottom-left, top-left, top-right,
    /// bottom-right. All (0, 0) when the element is not under a canvas.
    void GetScreenCorners(Vec2 out[4]) const;
    /// The screen-pixel bounding box of the corners (origin top-left, y down).
    UiRect screenRect() const;
    /// The root canvas above (or on) this object; none outside a canvas.
    Canvas* rootCanvas() const;

    // ---- the geometry the UI system and the renderer share ----
    /// The frame of `object` on a screen of this size, through its parents up to its root canvas.
    /// False (and `out` untouched) when no canvas is above it. A RectTransform keeps the frame last
    /// worked out for it until its transform or one above it changes, a layout setting anywhere
    /// changes, a component comes or goes, or the screen size differs.
    static bool ComputeFrame(const SceneObject& object, int screenWidth, int screenHeight, UiFrame& out,
                             Canvas** root = nullptr);
    /// The frame of `child` inside its parent's frame.
    static UiFrame ChildFrame(const UiFrame& parent, const SceneObject& child);
    /// Canvas space to screen pixels (y flips) for a canvas of scale `scale` on a screen `screenHeight` high.
    static Affine2 CanvasToScreen(float scale, int screenHeight) {
        return {scale, 0, 0, -scale, 0, float(screenHeight)};
    }

private:
    Vec2 ParentSize() const;
    /// Stores `value`; a change (to the bit: -0 is not 0) makes the cached frames stale.
    void Assign(Vec2& field, Vec2 value);
    /// ComputeFrame for `object`, whose own RectTransform (if any) is `own`.
    static bool FrameOf(const SceneObject& object, const RectTransform* own, int screenWidth, int screenHeight,
                        UiFrame& out, Canvas** root);
    static bool ComputeUncached(const SceneObject& object, const RectTransform* own, int screenWidth,
                                int screenHeight, UiFrame& out, Canvas** root);
    static UiFrame ChildFrameOf(const UiFrame& parent, const SceneObject& child, const RectTransform* own);

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};

    /// The last frame worked out for this element and what it was worked out from.
    struct FrameCache {
        uint64_t cacheEpoch = 0; // never current: the first ask computes
        uint64_t transformVersion = 0;
        int screenWidth = 0, screenHeight = 0;
        bool ok = false;
        UiFrame frame;
        Canvas* root = nullptr;
    };
    mutable FrameCache cache_;
};

} // namespace engine
