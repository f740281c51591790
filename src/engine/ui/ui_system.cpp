// SPDX-License-Identifier: MIT
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/core/engine.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_layout_group.h"
#include "engine/ui/ui_pointer_events.h"

namespace engine {

namespace {

// Lays out the canvases, walks their graphics in draw order and turns pointer input into presses,
// clicks, drags and wheel scrolling. UpdateLayout and Traverse both start from the sorted list
// that CollectCanvases builds, and raycasts and the draw order test are visitors run by Traverse.
// A raycast does not lay out by itself, so the pointer handlers call UpdateLayout before one.
// PointerDown stores the press target, scroll view and position, PointerMove may turn the press
// into a drag, and PointerUp ends it and decides on the click.
bool HasCanvasAbove(const SceneObject& o) {
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>())
            return true;
    return false;
}

UiRect Intersect(const UiRect& a, const UiRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rects that do not overlap give a size of zero, not a negative one: 0..10 and 20..30 give x0
    // = 20, x1 = 10 and width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Collects raycast hits in draw order; RaycastAll reverses them.
class RaycastVisitor : public UiVisitor {
public:
    RaycastVisitor(Vec2 point, std::vector<UiRaycastHit>& out) : point_(point), out_(out) {}
    void Visit(const UiNode& node, UiGraphic& graphic) override {
        if (!graphic.raycastTarget() || !node.receivesRaycasts)
            return;
        // The clip rect is in screen pixels and takes the point as it is; the graphic's own rect
        // is local, so the point goes through the inverse transform below, which also covers
        // rotated elements.
        if (node.clipped && !node.clip.Contains(point_))
            return;
        const Vec2 local = node.toScreen.Inverse().Apply(point_);
        const UiRect r = node.frame.rect();
        if (r.width <= 0 || r.height <= 0 || !r.Contains(local))
            return;
        out_.push_back({const_cast<SceneObject*>(node.object), &graphic, node.canvas});
    }

private:
    Vec2 point_;
    std::vector<UiRaycastHit>& out_;
};

bool IsSelfOrBelow(const SceneObject* o, const SceneObject& root) {
    for (; o; o = o->parent())
        if (o == &root)
            return true;
    return false;
}

// Finds where a graphic comes in draw order relative to the graphics of one subtree.
class DrawOrderVisitor : public UiVisitor {
public:
    DrawOrderVisitor(const SceneObject& subtree, const UiGraphic& probe) : subtree_(subtree), probe_(probe) {}
    void Visit(const UiNode& node, UiGraphic& graphic) override {
        // The index only grows, so the last match is the subtree's topmost graphic. With subtree
        // graphics at 2 and 3, a probe at 5 is above and a probe at 1 is not.
        if (IsSelfOrBelow(node.object, subtree_))
            subtreeLast_ = index_;
        if (&graphic == &probe_)
            probeAt_ = index_;
        ++index_;
    }
    /// The probe is drawn after every graphic of the subtree (or the subtree draws nothing).
    bool probeAbove() const { return probeAt_ > subtreeLast_; }

private:
    const SceneObject& subtree_;
    const UiGraphic& probe_;
    // Starting at -1 makes a subtree without graphics lie below any probe that is found, while a
    // probe that is not found never counts as above.
    long index_ = 0, subtreeLast_ = -1, probeAt_ = -1;
};

} // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {}
UiSystem::~UiSystem() = default;

void UiSystem::CollectCanvases() {
    canvases_.clear();
    size_t sequence = 0;
    SceneManager& scenes = engine_.scenes();
    // The active scene is counted first, so at equal sorting order the persistent scene's canvases
    // are drawn on top.
    for (Scene* scene : {&scenes.activeScene(), &scenes.persistentScene()}) {
        for (const auto& holder : scene->objects()) {
            SceneObject& o = *holder;
            ++sequence;
            if (o.isDestroyed() || !o.activeInHierarchy())
                continue;
            Canvas* c = o.GetComponent<Canvas>();
            // A canvas below another is reached by the walk of the outer one; listing it here as
            // well would visit its graphics twice.
            if (!c || !c->enabled() || HasCanvasAbove(o))
                continue;
            canvases_.push_back({c, c->sortingOrder(), sequence});
        }
    }
    // std::sort does not keep the order of equal elements, so the sequence number settles ties and
    // the draw order stays the same between calls.
    std::sort(canvases_.begin(), canvases_.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
}

// ---- layout ----

void UiSystem::UpdateLayout() {
    CollectCanvases();
    const int w = engine_.screenWidth(), h = engine_.screenHeight();
    for (const CanvasEntry& entry : canvases_) {
        UiFrame frame;
        if (RectTransform::ComputeFrame(entry.canvas->object(), w, h, frame))
            LayoutNode(entry.canvas->object(), frame);
    }
}

// Works from parent to child: a group sets its own height, then arranges its children, and only
// then are the children's frames computed. Recursing before Arrange would lay out the
// grandchildren with old sizes.
void UiSystem::LayoutNode(SceneObject& object, const UiFrame& frameIn) {
    UiFrame frame = frameIn;
    if (auto* group = object.GetComponent<UiLayoutGroup>(); group && group->enabled()) {
        auto* rt = object.GetComponent<RectTransform>();
        // Without a parent there is no frame to recompute this one from, so a root object keeps
        // its height.
        if (group->fitContentHeight() && rt && object.parent()) {
            rt->SetSizeWithCurrentAnchors(RectTransform::Axis::VERTICAL,
                                          group->PreferredHeight(frame.size.x));
            // The parent's frame is unchanged by our own height: recompute ours from it.
            UiFrame parentFrame;
            const Engine& e = engine_;
            if (RectTransform::ComputeFrame(*object.parent(), e.screenWidth(), e.screenHeight(), parentFrame))
                frame = RectTransform::ChildFrame(parentFrame, object);
        }
        group->Arrange(frame.size);
    }
    for (const auto& c : object.components())
        if (auto* b = dynamic_cast<UiButton*>(c.get()); b && !b->isDestroyed())
            b->ApplyTint();
    for (SceneObject* child : object.children())
        if (!child->isDestroyed() && child->activeSelf())
            LayoutNode(*child, RectTransform::ChildFrame(frame, *child));
}

// ---- traversal ----

void UiSystem::Traverse(UiVisitor& visitor) {
    CollectCanvases();
    const int w = engine_.screenWidth(), h = engine_.screenHeight();
    for (const CanvasEntry& entry : canvases_) {
        UiNode root;
        root.object = &entry.canvas->object();
        root.canvas = entry.canvas;
        root.canvasScale = entry.canvas->ScaleFactor(w, h);
        if (!RectTransform::ComputeFrame(entry.canvas->object(), w, h, root.frame))
            continue;
        TraverseNode(entry.canvas->object(), root, visitor);
    }
}

void UiSystem::TraverseNode(SceneObject& object, const UiNode& parent, UiVisitor& visitor) {
    // The copy lets alpha, raycast and clip state flow down to descendants without leaking to
    // siblings.
    UiNode node = parent;
    node.object = &object;
    // Traverse passes the canvas object as its own parent with its frame already computed; going
    // through ChildFrame would apply its rect a second time.
    if (&object != &parent.canvas->object())
        node.frame = RectTransform::ChildFrame(parent.frame, object);
    node.toScreen =
        RectTransform::CanvasToScreen(node.canvasScale, engine_.screenHeight()) * node.frame.toCanvas;

    // Plain loops over the components here and below: GetComponents would allocate every frame.
    for (const auto& c : object.components()) {
        auto* g = dynamic_cast<CanvasGroup*>(c.get());
        if (!g || g->isDestroyed() || !g->enabled())
            continue;
        // Nested groups multiply, so 0.5 inside 0.5 gives 0.25. A group that lets raycasts through
        // switches them off for its whole subtree, as nothing below sets the flag back to true.
        node.alpha *= g->alpha();
        if (!g->blocksRaycasts())
            node.receivesRaycasts = false;
    }
    // A canvas's raycaster switched off stops hits for the whole canvas.
    if (object.GetComponent<Canvas>())
        if (auto* r = object.GetComponent<GraphicRaycaster>(); r && !r->enabled())
            node.receivesRaycasts = false;

    // An object's own graphics come before its children's, so children are drawn on top of their
    // parent.
    for (const auto& c : object.components()) {
        auto* g = dynamic_cast<UiGraphic*>(c.get());
        if (g && !g->isDestroyed() && g->enabled())
            visitor.Visit(node, *g);
    }

    // The clip goes into a separate copy after the object's own graphics were visited, so the
    // scroll view's own graphics are not cut by its viewport, only what lies below it.
    UiNode inherited = node;
    if (auto* scroll = object.GetComponent<ScrollRect>();
        scroll && scroll->enabled() && scroll->clipContent()) {
        if (RectTransform* vp = scroll->viewport()) {
            const UiRect view = vp->screenRect();
            // A scroll view inside another shows only the part that both viewports share.
            inherited.clip = inherited.clipped ? Intersect(inherited.clip, view) : view;
            inherited.clipped = true;
        }
    }
    for (SceneObject* child : object.children())
        if (!child->isDestroyed() && child->activeSelf())
            TraverseNode(*child, inherited, visitor);
}

// ---- raycasts ----

void UiSystem::RaycastAll(Vec2 screenPoint, std::vector<UiRaycastHit>& out) {
    out.clear();
    RaycastVisitor visitor(screenPoint, out);
    Traverse(visitor);
    // The walk goes from back to front, so after the reversal the topmost hit comes first.
    std::reverse(out.begin(), out.end());
}

std::vector<UiRaycastHit> UiSystem::RaycastAll(Vec2 screenPoint) {
    std::vector<UiRaycastHit> out;
    RaycastAll(screenPoint, out);
    return out;
}

// ---- pointer events ----

UiSystem::PressTarget UiSystem::FindPressTarget(Vec2 p, ScrollRect** scroll) {
    PressTarget target;
    if (scroll)
        *scroll = nullptr;
    RaycastAll(p, hits_);
    if (hits_.empty())
        return target;
    // Only the topmost hit and its ancestors are searched, so a graphic without any handler still
    // blocks what lies behind it. The walk goes on after a target is found because the scroll view
    // may sit higher up; for both, the nearest one wins.
    for (SceneObject* o = hits_.front().object; o; o = o->parent()) {
        if (scroll && !*scroll)
            if (auto* s = o->GetComponent<ScrollRect>(); s && s->isActiveAndEnabled())
                *scroll = s;
        if (target.object)
            continue;
        auto* button = o->GetComponent<UiButton>();
        auto* events = o->GetComponent<UiPointerEvents>();
        // Each component is dropped on its own: with a disabled button and enabled pointer events
        // the object is still the target, and with neither left the search moves on to the parent.
        if (button && !button->isActiveAndEnabled())
            button = nullptr;
        if (events && !events->isActiveAndEnabled())
            events = nullptr;
        if (button || events)
            target = {o, button, events};
    }
    return target;
}

void UiSystem::HandlePointer(const InputEvent& event) {
    switch (event.type) {
    case InputEvent::Type::POINTER_DOWN:
        PointerDown(event.position);
        break;
    case InputEvent::Type::POINTER_MOVE:
        PointerMove(event.position);
        break;
    case InputEvent::Type::POINTER_UP:
        PointerUp(event.position);
        break;
    case InputEvent::Type::POINTER_WHEEL:
        Wheel(event.position, event.wheel);
        break;
    default:
        break;
    }
}

void UiSystem::PointerDown(Vec2 p) {
    // A press without a release in between (the release went to another window): end the old one
    // without a click, but with its up, so a held control does not stay down.
    if (pressed_.get()) {
        if (UiButton* b = pressedButton_.get())
            b->SetPressedState(false);
        // Clearing the button before PointerUp is what prevents the click; pressedEvents_ stays
        // set so that its up still arrives.
        pressedButton_ = nullptr;
        PointerUp(p);
    }
    UpdateLayout();
    ScrollRect* scroll = nullptr;
    const PressTarget target = FindPressTarget(p, &scroll);
    pressed_ = target.object;
    pressedButton_ = target.button;
    pressedEvents_ = target.events;
    scroll_ = scroll;
    dragging_ = false;
    downAt_ = p;
    pressRectValid_ = false;
    // Inside a scroll view things move because the list scrolls (a flick still coasting): a press there
    // belongs only to what is under the pointer at the release.
    if (target.object && !scroll)
        if (const auto* rt = target.object->GetComponent<RectTransform>()) {
            pressRect_ = rt->screenRect();
            // The hit may be on a child that sticks out of the target's own rect. The saved rect
            // then says nothing about this press, and StillOnPress goes by the raycast alone.
            pressRectValid_ = pressRect_.Contains(p);
        }
    if (target.button && target.button->IsInteractable()) {
        target.button->SetPressedState(true);
        target.button->InvokePointerDown();
    }
    // Read through the reference again, as the pointer-down listeners have just run and may have
    // destroyed the component.
    if (UiPointerEvents* events = pressedEvents_.get())
        events->InvokeDown(p);
}

void UiSystem::PointerMove(Vec2 p) {
    // A scroll view can be dragged by a spot with no button on it, so either reference keeps the
    // move alive.
    if (!pressed_.get() && !scroll_.get())
        return;
    ScrollRect* scroll = scroll_.get();
    if (scroll && !dragging_ && (p - downAt_).magnitude() > dragThreshold_) {
        dragging_ = true;
        // The drag starts from the press position, so the distance spent on reaching the threshold
        // is not lost: pressed at y = 200 and first past the threshold at 180, the content moves
        // by the full 20 pixels.
        scroll->BeginDrag(downAt_);
        if (UiButton* b = pressedButton_.get())
            b->SetPressedState(false);
    }
    // Once dragging, the press never goes back to being a click candidate, even if the scroll view
    // is gone.
    if (dragging_) {
        if (scroll)
            scroll->Drag(p);
        return;
    }
    if (UiButton* b = pressedButton_.get(); b && b->IsInteractable()) {
        UpdateLayout();
        b->SetPressedState(StillOnPress(p, b->object()));
    }
}

void UiSystem::Wheel(Vec2 p, float steps) {
    // The scroll view under the pointer, through whatever is drawn in it (buttons of its list).
    UpdateLayout();
    ScrollRect* scroll = nullptr;
    FindPressTarget(p, &scroll);
    if (scroll)
        scroll->Wheel(steps);
}

bool UiSystem::StillOnPress(Vec2 p, const SceneObject& pressed) {
    // This call also refills hits_, which the checks below read.
    const SceneObject* over = FindPressTarget(p, nullptr).object;
    if (over == &pressed)
        return true;
    // A button that bounced, shrank or slid from under a pointer that stayed inside the rect it had at
    // the press is still the one pressed, unless something drawn above it (a panel that opened, a
    // button of its own) is now under the pointer.
    if (!pressRectValid_ || !pressRect_.Contains(p) || (over && IsSelfOrBelow(over, pressed)))
        return false;
    if (hits_.empty())
        return true;
    // If the pressed subtree's last graphic has index 4, a top hit at 7 covers it and ends the
    // press, while one at 2 is just background that the button moved away from.
    DrawOrderVisitor order(pressed, *hits_.front().graphic);
    Traverse(order);
    return !order.probeAbove();
}

void UiSystem::PointerUp(Vec2 p) {
    UpdateLayout();
    SceneObject* pressed = pressed_.get();
    UiButton* button = pressedButton_.get();
    UiPointerEvents* events = pressedEvents_.get();
    const bool dragged = dragging_;
    ScrollRect* scroll = scroll_.get();
    // The press is cleared before any listener runs, so one that causes further pointer handling
    // finds no press in progress. pressRect_ is left alone because StillOnPress needs it below.
    pressed_ = nullptr;
    pressedButton_ = nullptr;
    pressedEvents_ = nullptr;
    scroll_ = nullptr;
    dragging_ = false;

    if (scroll && dragged)
        scroll->EndDrag();
    // The up is sent after a drag too, and before the click.
    if (events && events->isActiveAndEnabled())
        events->InvokeUp(p);
    if (button) {
        button->SetPressedState(false);
        // Checked after the up listeners, which may have switched the button off. StillOnPress
        // comes last because it walks all canvases.
        if (!dragged && button->isActiveAndEnabled() && button->IsInteractable() && StillOnPress(p, *pressed))
            button->InvokeClick();
    }
}

// ---- facade ----

std::vector<UiRaycastHit> Ui::RaycastAll(Vec2 screenPoint) {
    UiSystem& ui = Engine::Current().ui();
    ui.UpdateLayout();
    return ui.RaycastAll(screenPoint);
}

bool Ui::IsPointerOverUi(Vec2 screenPoint) {
    // Any raycast target counts, not just buttons, and each call costs a full layout and a walk of
    // the canvases.
    return !RaycastAll(screenPoint).empty();
}

void Ui::ForceUpdateCanvases() {
    Engine::Current().ui().UpdateLayout();
}

} // namespace engine
