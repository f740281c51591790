// SPDX-License-Identifier: MIT
// A vertical scroll view: the pointer drags its content up and down inside the viewport, with inertia,
// and the content never leaves the viewport's edges.
#pragma once

#include "engine/scene/behaviour.h"
#include "engine/core/math.h"
#include "engine/scene/object_ref.h"

namespace engine {

class RectTransform;
struct UiRect;

/// The content is a descendant RectTransform (usually with a layout group that fits its height). The
/// UI system starts a drag when the pointer, pressed anywhere over the view, moves past the drag
/// threshold; a button pressed at the start of a drag is not clicked. Everything below the scroll
/// view is clipped to the viewport. Motion runs in unscaled time.
class ScrollRect : public Behaviour {
public:
    RectTransform* content() const { return content_.get(); }
    void SetContent(RectTransform* content) { content_ = content; }
    /// The visible area; none = this object's own rect.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
    bool inertia() const { return inertia_; }
    void SetInertia(bool on) { inertia_ = on; }
    /// Fraction of the speed kept after one second of free motion.
    float decelerationRate() const { return deceleration_; }
    void SetDecelerationRate(float r) { deceleration_ = r; }
    /// Clips the content to the viewport when drawing and raycasting (on by default).
    bool clipContent() const { return clip_; }
    void SetClipContent(bool on) { clip_ = on; }

    /// 1 with the content's top at the viewport's top, 0 with its bottom at the viewport's bottom; 1
    /// when the content fits. Lays the canvases out first so a just-filled list counts.
    float verticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float value);
    /// Content speed in canvas units per second (positive = moving up).
    float velocity() const { return velocity_; }
    void StopMovement() { velocity_ = 0; }
    bool isDragging() const { return dragging_; }

    /// Canvas units the content moves per wheel step.
    float wheelStep() const { return wheelStep_; }
    void SetWheelStep(float units) { wheelStep_ = units; }

    // ---- driven by the UI system (screen pixels) ----
    void BeginDrag(Vec2 screenPosition);
    void Drag(Vec2 screenPosition);
    void EndDrag();
    /// A wheel over the view: `steps` up the list (positive) or down it, never past its ends.
    void Wheel(float steps);

    void LateUpdate() override;

private:
    /// Content and view rects in the viewport's local space; false without content or canvas.
    bool Bounds(UiRect& content, UiRect& view) const;
    /// Canvas units per screen pixel at the viewport.
    float UnitsPerPixel() const;
    void MoveContent(float dy);
    /// Moves the content back inside the edges; returns whether it had to.
    bool Clamp();

    ComponentRef<RectTransform> content_, viewport_;
    bool inertia_ = true;
    float deceleration_ = 0.135f;
    bool clip_ = true;
    float wheelStep_ = 90;
    bool dragging_ = false;
    float dragStartContentY_ = 0, dragStartPointerY_ = 0;
    float velocity_ = 0, previousY_ = 0;
};

} // namespace engine
