// SPDX-License-Identifier: MIT
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_system.h"

namespace engine {

// Scrolls a content rect vertically inside a viewport by changing the content's anchored position.
// Dragging, the wheel and coasting each move the content first and then call Clamp, which measures
// both rects through Bounds and shifts the content back by any excess. Drag works from the start
// values that BeginDrag saves, so BeginDrag has to come first. While a drag lasts, LateUpdate
// turns the movement of each frame into a velocity, and after EndDrag it spends that velocity as
// coasting.
RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get())
        return v;
    return GetComponent<RectTransform>();
}

bool ScrollRect::Bounds(UiRect& content, UiRect& view) const {
    RectTransform* c = content_.get();
    RectTransform* v = viewport();
    if (!c || !v)
        return false;
    Engine& e = Engine::Current();
    UiFrame cf, vf;
    if (!RectTransform::ComputeFrame(c->object(), e.screenWidth(), e.screenHeight(), cf) ||
        !RectTransform::ComputeFrame(v->object(), e.screenWidth(), e.screenHeight(), vf))
        return false;
    // Takes the content's corners through canvas space into the viewport's local space. All four
    // are needed because the content may be rotated or scaled relative to the viewport, so the box
    // is their min and max.
    const Affine2 toView = vf.toCanvas.Inverse() * cf.toCanvas;
    const UiRect r = cf.rect();
    const Vec2 p[4] = {toView.Apply({r.x, r.y}), toView.Apply({r.x, r.yMax()}), toView.Apply({r.xMax(), r.y}),
                       toView.Apply({r.xMax(), r.yMax()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p)
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    content = {x0, y0, x1 - x0, y1 - y0};
    view = vf.rect();
    return true;
}

float ScrollRect::UnitsPerPixel() const {
    RectTransform* v = viewport();
    if (!v)
        return 1;
    Engine& e = Engine::Current();
    UiFrame vf;
    Canvas* canvas = nullptr;
    if (!RectTransform::ComputeFrame(v->object(), e.screenWidth(), e.screenHeight(), vf, &canvas))
        return 1;
    // The square root of the determinant is the frame's average linear scale. With a canvas scale
    // of 2 and an unscaled frame, one pixel is 0.5 units; a scale near zero falls back to 1
    // instead of dividing by it.
    const float scale = canvas->ScaleFactor(e.screenWidth(), e.screenHeight()) *
                        std::sqrt(std::fabs(vf.toCanvas.Determinant()));
    return scale > 1e-6f ? 1.0f / scale : 1;
}

void ScrollRect::MoveContent(float dy) {
    if (RectTransform* c = content_.get())
        c->SetAnchoredPosition(c->anchoredPosition() + Vec2{0, dy});
}

bool ScrollRect::Clamp() {
    UiRect content, view;
    if (!Bounds(content, view))
        return false;
    float delta = 0;
    // Y points up, so yMax is the top edge. With a view of 0..100, content at -250..50 gets a
    // delta of +50, and content at 20..320 gets -20.
    if (content.height <= view.height || content.yMax() < view.yMax())
        delta = view.yMax() - content.yMax(); // short content, or pulled down past the top
    else if (content.y > view.y)
        delta = view.y - content.y;
    // Tiny differences count as in place; otherwise rounding would report an edge hit and
    // LateUpdate would stop the coasting.
    if (std::fabs(delta) < 1e-4f)
        return false;
    MoveContent(delta);
    return true;
}

float ScrollRect::verticalNormalizedPosition() {
    Ui::ForceUpdateCanvases();
    UiRect content, view;
    if (!Bounds(content, view) || content.height <= view.height)
        return 1;
    // Content 300 high in a view of 100 has 200 to scroll; with its bottom 50 below the view's
    // bottom this gives 50 / 200 = 0.25.
    return (view.y - content.y) / (content.height - view.height);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    Ui::ForceUpdateCanvases();
    UiRect content, view;
    if (!Bounds(content, view))
        return;
    velocity_ = 0;
    if (content.height <= view.height) {
        Clamp();
        return;
    }
    const float wantedMin = view.y - std::clamp(value, 0.0f, 1.0f) * (content.height - view.height);
    MoveContent(wantedMin - content.y);
}

void ScrollRect::BeginDrag(Vec2 p) {
    RectTransform* c = content_.get();
    if (!c)
        return;
    dragging_ = true;
    velocity_ = 0;
    // Drag adds the whole pointer distance to this start value, so a pointer that overshot an edge
    // has to come back by the overshoot before the content moves again.
    dragStartContentY_ = c->anchoredPosition().y;
    previousY_ = dragStartContentY_;
    dragStartPointerY_ = p.y;
}

void ScrollRect::Drag(Vec2 p) {
    RectTransform* c = content_.get();
    if (!dragging_ || !c)
        return;
    // Screen y grows downwards, canvas y upwards: a finger moving up lifts the content.
    const float target = dragStartContentY_ + (dragStartPointerY_ - p.y) * UnitsPerPixel();
    c->SetAnchoredPosition({c->anchoredPosition().x, target});
    Clamp();
}

void ScrollRect::EndDrag() {
    dragging_ = false;
}

void ScrollRect::Wheel(float steps) {
    if (dragging_ || !std::isfinite(steps))
        return;
    // Up the list shows what lies above: the content moves down.
    velocity_ = 0;
    MoveContent(-steps * wheelStep_);
    Clamp();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.get();
    if (!c)
        return;
    const float dt = Time::unscaledDeltaTime();
    if (dt <= 0)
        return;
    const float y = c->anchoredPosition().y;
    if (dragging_) {
        if (inertia_) {
            // previousY_ was taken after the last Clamp, so the sample holds only real movement.
            // The blend weight is dt * 10: 0.2 at 0.02 s, and the full sample from 0.1 s up.
            const float sample = (y - previousY_) / dt;
            velocity_ += (sample - velocity_) * std::min(1.0f, dt * 10);
        }
    } else if (velocity_ != 0) {
        // Raising the rate to dt makes the slowdown independent of the frame rate: two frames of
        // 0.5 s keep the same 0.135 as one of 1 s.
        velocity_ *= std::pow(std::clamp(deceleration_, 0.0f, 1.0f), dt);
        if (std::fabs(velocity_) < 1)
            velocity_ = 0;
        MoveContent(velocity_ * dt);
    }
    // Clamp stands first so that it runs every frame, also in a drag, and catches content or a
    // viewport that changed size.
    if (Clamp() && !dragging_)
        velocity_ = 0;
    previousY_ = c->anchoredPosition().y;
}

} // namespace engine
