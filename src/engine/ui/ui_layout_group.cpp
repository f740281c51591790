// SPDX-License-Identifier: MIT
#include "engine/ui/ui_layout_group.h"

#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/scene/scene_object.h"

namespace engine {

// Gives layout groups their shared steps: collecting the children that take part, turning the
// alignment into a shift, and placing one child. The output list is cleared first, so a caller can
// reuse one vector.
void UiLayoutGroup::LayoutChildren(std::vector<RectTransform*>& out) const {
    out.clear();
    for (SceneObject* child : object().children()) {
        if (child->isDestroyed() || !child->activeSelf())
            continue;
        auto* rt = child->GetComponent<RectTransform>();
        if (!rt)
            continue;
        if (auto* le = child->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout())
            continue;
        out.push_back(rt);
    }
}

Vec2 UiLayoutGroup::AlignmentFactor() const {
    // Relies on the enum running row by row in threes: LOWER_CENTER is 7, giving x 0.5 and y 1.
    const int i = int(alignment_);
    return {float(i % 3) * 0.5f, float(i / 3) * 0.5f};
}

void UiLayoutGroup::Place(RectTransform& child, Vec2 topLeft, Vec2 size) {
    child.SetAnchors({0, 1}, {0, 1});
    child.SetSizeDelta(size);
    const Vec2 pivot = child.pivot();
    // With topLeft (10, 20), size (100, 40) and a centred pivot, the position is (60, -40).
    child.SetAnchoredPosition({topLeft.x + pivot.x * size.x, -topLeft.y - (1 - pivot.y) * size.y});
}

} // namespace engine
