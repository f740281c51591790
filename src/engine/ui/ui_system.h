// SPDX-License-Identifier: MIT
// The retained UI's runtime: lays out every canvas, raycasts pointer positions against UI elements and
// delivers pointer-down, pointer-up and click to the element the pointer pressed.
#pragma once

#include <vector>

#include "engine/core/affine2.h"
#include "engine/core/input.h"
#include "engine/scene/object_ref.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas;
class Engine;
class ScrollRect;
class SceneObject;
class UiButton;
class UiGraphic;
class UiPointerEvents;

/// One UI element under a screen point.
struct UiRaycastHit {
    SceneObject* object = nullptr;
    UiGraphic* graphic = nullptr;
    /// The root canvas the element is drawn on.
    Canvas* canvas = nullptr;
};

/// What a traversal knows about a node when it hands over one of its graphics.
struct UiNode {
    const SceneObject* object = nullptr;
    UiFrame frame;
    /// Local space to screen pixels (origin top-left, y down).
    Affine2 toScreen;
    /// Screen pixels per canvas unit of the root canvas.
    float canvasScale = 1;
    /// Product of the canvas groups' alphas above and on the node.
    float alpha = 1;
    /// Canvas groups and the canvas's raycaster let pointer hits reach the node.
    bool receivesRaycasts = true;
    /// Screen-pixel rect that clips the node (a scroll view's viewport), when `clipped`.
    bool clipped = false;
    UiRect clip;
    Canvas* canvas = nullptr;
};

/// Receives the graphics of a traversal in draw order (back to front).
class UiVisitor {
public:
    virtual ~UiVisitor() = default;
    virtual void Visit(const UiNode& node, UiGraphic& graphic) = 0;
};

class UiSystem {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// Runs every layout group and refreshes the buttons' tints (a forced canvas update). Called before
    /// each rendered frame and each pointer event; call it after changing a layout to read rects at once.
    void UpdateLayout();

    /// Every UI element at `screenPoint` (pixels, origin top-left), topmost first: enabled graphics that
    /// are raycast targets on active objects, not under a canvas group that stops raycasts nor on a
    /// canvas whose GraphicRaycaster is off, inside any clipping viewport. Uses the current layout.
    std::vector<UiRaycastHit> RaycastAll(Vec2 screenPoint);
    /// As above into `out` (cleared first), without allocating once `out` has grown.
    void RaycastAll(Vec2 screenPoint, std::vector<UiRaycastHit>& out);

    /// Visits every enabled graphic of every active root canvas: canvases by sorting order then creation
    /// order, each tree depth first (parents before children). Does not lay out.
    void Traverse(UiVisitor& visitor);

    /// The engine's input phase hands pointer events here (a wheel scrolls the scroll view under it).
    void HandlePointer(const InputEvent& event);

    /// Screen pixels the pointer must move while pressed before a scroll view takes it over.
    float dragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }
    /// The object that received the current press, if any.
    SceneObject* pressedObject() const { return pressed_.get(); }

private:
    struct PressTarget {
        SceneObject* object = nullptr;
        UiButton* button = nullptr;
        UiPointerEvents* events = nullptr;
    };
    /// Walks up from the topmost hit at `p` to the first object with a button or pointer listener.
    PressTarget FindPressTarget(Vec2 p, ScrollRect** scroll);
    void CollectCanvases();
    void LayoutNode(SceneObject& object, const UiFrame& frame);
    void TraverseNode(SceneObject& object, const UiNode& parent, UiVisitor& visitor);
    void PointerDown(Vec2 p);
    void PointerMove(Vec2 p);
    void PointerUp(Vec2 p);
    void Wheel(Vec2 p, float steps);
    /// Whether a release at `p` lands on the press: over the pressed object, or inside the rect it had
    /// at the press with nothing drawn above it there. Uses the current layout.
    bool StillOnPress(Vec2 p, const SceneObject& pressed);

    Engine& engine_;
    struct CanvasEntry {
        Canvas* canvas;
        int order;
        size_t sequence;
    };
    std::vector<CanvasEntry> canvases_; // active root canvases, in draw order after CollectCanvases
    std::vector<UiRaycastHit> hits_;
    float dragThreshold_ = 12;

    ObjectRef pressed_;
    ComponentRef<UiButton> pressedButton_;
    ComponentRef<UiPointerEvents> pressedEvents_;
    ComponentRef<ScrollRect> scroll_;
    bool dragging_ = false;
    Vec2 downAt_{};
    UiRect pressRect_; // the pressed object's screen rect at the press
    bool pressRectValid_ = false;
};

/// Facade over the current engine's UI system.
struct Ui {
    /// Lays the canvases out, then raycasts.
    static std::vector<UiRaycastHit> RaycastAll(Vec2 screenPoint);
    /// Whether any UI element is under the point (the game's "pointer over UI" test).
    static bool IsPointerOverUi(Vec2 screenPoint);
    static void ForceUpdateCanvases();
};

} // namespace engine
