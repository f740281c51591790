// SPDX-License-Identifier: MIT
#include "engine/ui/vertical_layout_group.h"

#include <algorithm>

#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/scene/scene_object.h"

namespace engine {

// Measures and places a column of children. Each child's width is settled before its height,
// because a nested group's height may depend on it. Arrange calls PreferredHeight first, both for
// the total and to fill scratch_ with the children it then places.
float VerticalLayoutGroup::ChildWidth(const RectTransform& child, float innerWidth) const {
    return controlWidth_ ? innerWidth : child.rect().width;
}

float VerticalLayoutGroup::ChildHeight(const RectTransform& child, float width) const {
    // A negative preferred height means unset; the minimum height is then ignored too.
    if (auto* le = child.GetComponent<LayoutElement>(); le && le->enabled() && le->preferredHeight() >= 0)
        return std::max(le->preferredHeight(), le->minHeight());
    if (auto* group = child.GetComponent<UiLayoutGroup>(); group && group->enabled())
        return group->PreferredHeight(width);
    return child.rect().height;
}

float VerticalLayoutGroup::PreferredHeight(float width) const {
    // Child groups asked for their heights fill their own scratch lists, never this one.
    LayoutChildren(scratch_);
    const std::vector<RectTransform*>& children = scratch_;
    const float inner = width - float(padding().left + padding().right);
    float h = 0;
    for (const RectTransform* c : children)
        h += ChildHeight(*c, ChildWidth(*c, inner));
    // Gaps lie only between children: three of height 20 with spacing 5 need 60 + 10 = 70.
    if (children.size() > 1)
        h += spacing_ * float(children.size() - 1);
    return h + float(padding().top + padding().bottom);
}

void VerticalLayoutGroup::Arrange(Vec2 size) {
    const RectOffset pad = padding();
    const float inner = size.x - float(pad.left + pad.right);
    const Vec2 k = AlignmentFactor();
    const float used = PreferredHeight(size.x) - float(pad.top + pad.bottom); // fills scratch_
    // Leftover height is shared out by alignment: size 100, padding 10 + 10 and 60 used leave 20,
    // so a factor of 0.5 starts at 20.
    float y = float(pad.top) + (size.y - float(pad.top + pad.bottom) - used) * k.y;
    for (RectTransform* c : scratch_) {
        const float w = ChildWidth(*c, inner);
        const float h = ChildHeight(*c, w);
        Place(*c, {float(pad.left) + (inner - w) * k.x, y}, {w, h});
        y += h + spacing_;
    }
}

} // namespace engine
