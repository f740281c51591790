// SPDX-License-Identifier: MIT
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cstring>

#include "engine/ui/canvas.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

// Placement of an object under a canvas that has no RectTransform of its own.
const RectTransform& Defaults() {
    // Built on first use and shared; ChildFrameOf reads only its anchors, pivot and size, so it
    // needs no owning object.
    static const RectTransform defaults;
    return defaults;
}

Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

void ScreenSize(int& w, int& h) {
    // Without a current engine the screen is 0 x 0, which the canvas arithmetic raises to 1 x 1.
    Engine* e = Engine::CurrentOrNull();
    w = e ? e->screenWidth() : 0;
    h = e ? e->screenHeight() : 0;
}

} // namespace

void RectTransform::Assign(Vec2& field, Vec2 value) {
    // Writing the same value again reports no layout change. The test is on bytes, so 0 and -0
    // count as different.
    if (std::memcmp(&field, &value, sizeof value) == 0) return;
    field = value;
    LayoutChanged();
}

Vec2 RectTransform::anchoredPosition() const {
    // There is no separate field for this: the transform's local x and y hold the pivot's offset
    // from its anchor reference point.
    return transform().localPosition().xy();
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    const Vec3 local = transform().localPosition();
    transform().SetLocalPosition({p.x, p.y, local.z});
}

Vec2 RectTransform::offsetMin() const {
    return anchoredPosition() - Mul(sizeDelta_, pivot_);
}

void RectTransform::SetOffsetMin(Vec2 v) {
    // Taken before the size is written, because offsetMin() depends on it. The opposite edge stays
    // put: with size 100, pivot 0.5 and position 0, moving the minimum from -50 to -30 gives size
    // 80 and position 10, so offsetMax() is still 50.
    const Vec2 offset = v - offsetMin();
    Assign(sizeDelta_, sizeDelta_ - offset);
    SetAnchoredPosition(anchoredPosition() + Mul(offset, Vec2{1 - pivot_.x, 1 - pivot_.y}));
}

Vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + Mul(sizeDelta_, Vec2{1 - pivot_.x, 1 - pivot_.y});
}

void RectTransform::SetOffsetMax(Vec2 v) {
    // Mirror of SetOffsetMin: the size grows by the offset and the pivot moves by its own share of
    // it, which keeps offsetMin() unchanged.
    const Vec2 offset = v - offsetMax();
    Assign(sizeDelta_, sizeDelta_ + offset);
    SetAnchoredPosition(anchoredPosition() + Mul(offset, pivot_));
}

Vec2 RectTransform::ParentSize() const {
    const SceneObject* parent = object().parent();
    int w, h;
    ScreenSize(w, h);
    UiFrame frame;
    if (parent && ComputeFrame(*parent, w, h, frame))
        return frame.size;
    // With no parent, or no canvas above, the anchors have nothing to stretch over.
    return {};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    // Solves size = parent * anchor span + sizeDelta for the last term: a width of 700 in a 720
    // wide parent with anchors 0 and 1 stores -20. The position is not touched, so the rect grows
    // about its pivot.
    const Vec2 parent = ParentSize();
    Vec2 delta = sizeDelta_;
    if (axis == Axis::HORIZONTAL)
        delta.x = size - parent.x * (anchorMax_.x - anchorMin_.x);
    else
        delta.y = size - parent.y * (anchorMax_.y - anchorMin_.y);
    Assign(sizeDelta_, delta);
}

UiRect RectTransform::rect() const {
    int w, h;
    ScreenSize(w, h);
    UiFrame frame;
    if (FrameOf(object(), this, w, h, frame, nullptr))
        return frame.rect();
    // No canvas here or above means the parent has no frame either, so this comes down to
    // sizeDelta_.
    const Vec2 size = sizeDelta_ + Mul(ParentSize(), anchorMax_ - anchorMin_);
    return UiFrame{{}, size, pivot_}.rect();
}

void RectTransform::GetScreenCorners(Vec2 out[4]) const {
    int w, h;
    ScreenSize(w, h);
    UiFrame frame;
    Canvas* canvas = nullptr;
    if (!FrameOf(object(), this, w, h, frame, &canvas)) {
        for (int i = 0; i < 4; ++i)
            out[i] = {};
        return;
    }
    // A successful FrameOf also sets the root, so canvas is not null here.
    const Affine2 toScreen = CanvasToScreen(canvas->ScaleFactor(w, h), h) * frame.toCanvas;
    const UiRect r = frame.rect();
    out[0] = toScreen.Apply({r.x, r.y});
    out[1] = toScreen.Apply({r.x, r.yMax()});
    out[2] = toScreen.Apply({r.xMax(), r.yMax()});
    out[3] = toScreen.Apply({r.xMax(), r.y});
}

UiRect RectTransform::screenRect() const {
    Vec2 c[4];
    GetScreenCorners(c);
    // A rotated element's corners are not its extremes in any fixed order, so the box is grown
    // over all four.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x), x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y), y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* root = nullptr;
    // The walk goes on past a match so that the topmost canvas wins, as it does in
    // ComputeUncached.
    for (const SceneObject* o = &object(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>())
            root = c;
    return root;
}

bool RectTransform::ComputeFrame(const SceneObject& object, int screenWidth, int screenHeight, UiFrame& out,
                                 Canvas** root) {
    return FrameOf(object, object.GetComponent<RectTransform>(), screenWidth, screenHeight, out, root);
}

bool RectTransform::FrameOf(const SceneObject& object, const RectTransform* own, int screenWidth, int screenHeight,
                            UiFrame& out, Canvas** root) {
    // Without a RectTransform there is nowhere to keep the result, though ancestors can still
    // answer from their own caches.
    if (!own)
        return ComputeUncached(object, nullptr, screenWidth, screenHeight, out, root);
    FrameCache& cache = own->cache_;
    const uint64_t epoch = object.scene().manager().cacheEpoch();
    const uint64_t version = object.transform().version();
    // These four values are the whole cache key, so any change that alters a frame has to show up
    // in one of them.
    if (cache.cacheEpoch != epoch || cache.transformVersion != version || cache.screenWidth != screenWidth ||
        cache.screenHeight != screenHeight) {
        cache.cacheEpoch = epoch;
        cache.transformVersion = version;
        cache.screenWidth = screenWidth;
        cache.screenHeight = screenHeight;
        // A failed computation does not write the root, so the previous pointer must be cleared
        // first.
        cache.root = nullptr;
        // The root is stored even if this caller did not ask for it, since a later hit may.
        // Failure is cached too, through ok.
        cache.ok = ComputeUncached(object, own, screenWidth, screenHeight, cache.frame, &cache.root);
    }
    if (!cache.ok)
        return false;
    out = cache.frame;
    if (root)
        *root = cache.root;
    return true;
}

bool RectTransform::ComputeUncached(const SceneObject& object, const RectTransform* own, int screenWidth,
                                    int screenHeight, UiFrame& out, Canvas** root) {
    // Ancestors come first, so a canvas under another is laid out like an ordinary child and its
    // own scale mode is not used.
    if (const SceneObject* parent = object.parent()) {
        UiFrame parentFrame;
        if (ComputeFrame(*parent, screenWidth, screenHeight, parentFrame, root)) {
            out = ChildFrameOf(parentFrame, object, own);
            return true;
        }
    }
    Canvas* canvas = object.GetComponent<Canvas>();
    if (!canvas)
        return false;
    // A root canvas covers the screen; its own RectTransform and transform are not consulted.
    const Vec2 size = canvas->CanvasSize(screenWidth, screenHeight);
    // A frame's origin is its pivot, here the centre, hence the shift by half the size.
    out = UiFrame{Affine2::Translation(size * 0.5f), size, {0.5f, 0.5f}};
    if (root)
        *root = canvas;
    return true;
}

UiFrame RectTransform::ChildFrame(const UiFrame& parent, const SceneObject& child) {
    // Takes the parent's frame as given and bypasses the cache, for callers that already hold that
    // frame.
    return ChildFrameOf(parent, child, child.GetComponent<RectTransform>());
}

UiFrame RectTransform::ChildFrameOf(const UiFrame& parent, const SceneObject& child, const RectTransform* own) {
    const RectTransform& rt = own ? *own : Defaults();
    const UiRect pr = parent.rect();
    // The anchors pick a span of the parent rect. With x = -360 and width 720, anchors 0.25 and
    // 0.75 give -180 to 180; pivot 0.5 puts the reference at 0, and a sizeDelta of 40 makes the
    // width 400.
    const Vec2 lo{pr.x + rt.anchorMin_.x * pr.width, pr.y + rt.anchorMin_.y * pr.height};
    const Vec2 hi{pr.x + rt.anchorMax_.x * pr.width, pr.y + rt.anchorMax_.y * pr.height};
    const Vec2 reference = lo + Mul(hi - lo, rt.pivot_);
    const Transform& t = child.transform();
    const Vec2 pivotAt = reference + t.localPosition().xy();
    UiFrame f;
    f.size = hi - lo + rt.sizeDelta_;
    f.pivot = rt.pivot_;
    // The child's pose applies first, then the parent's mapping. Rotation and scale act about the
    // pivot and live only in this matrix; size stays unscaled.
    f.toCanvas = parent.toCanvas * Affine2::FromPose(pivotAt, t.localRotation(), t.localScale());
    return f;
}

} // namespace engine
