// SPDX-License-Identifier: MIT
// Base of the layout groups: padding, child alignment, and the rule for which children take part.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/core/math.h"

namespace engine {

class RectTransform;
class SceneObject;

/// Inner margins in canvas units, whole numbers as layouts are usually set up.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
};

/// Where the block of children sits inside the padded rect when it does not fill it.
enum class ChildAlignment {
    UPPER_LEFT,
    UPPER_CENTER,
    UPPER_RIGHT,
    MIDDLE_LEFT,
    MIDDLE_CENTER,
    MIDDLE_RIGHT,
    LOWER_LEFT,
    LOWER_CENTER,
    LOWER_RIGHT,
};

/// A layout group places its object's active children (those with no LayoutElement that ignores
/// layout) whenever the UI lays out: before each rendered frame, before each pointer event and on
/// ForceUpdateCanvases. It drives their anchors (to the parent's top-left), anchored positions and
/// sizes; the pivots stay.
class UiLayoutGroup : public Component {
public:
    RectOffset padding() const { return padding_; }
    void SetPadding(RectOffset p) { padding_ = p; }
    ChildAlignment childAlignment() const { return alignment_; }
    void SetChildAlignment(ChildAlignment a) { alignment_ = a; }
    /// Also sets this object's own height to the preferred height (a scroll view's content grows).
    bool fitContentHeight() const { return fitHeight_; }
    void SetFitContentHeight(bool on) { fitHeight_ = on; }

    /// The height the children need when this object is `width` wide.
    virtual float PreferredHeight(float width) const = 0;
    /// Places the children inside a rect of this size (the UI system calls it).
    virtual void Arrange(Vec2 size) = 0;

    /// The children that take part, in order.
    void LayoutChildren(std::vector<RectTransform*>& out) const;
    /// How far (0..1) the block shifts into the free space, per axis (x from the left, y from the top).
    Vec2 AlignmentFactor() const;
    /// Puts `child` with its rect's top-left corner at `topLeft` (relative to the parent's top-left
    /// corner, y down) and this size.
    static void Place(RectTransform& child, Vec2 topLeft, Vec2 size);

protected:
    mutable std::vector<RectTransform*> scratch_; // reused between layouts

private:
    RectOffset padding_;
    ChildAlignment alignment_ = ChildAlignment::UPPER_LEFT;
    bool fitHeight_ = false;
};

} // namespace engine
