// SPDX-License-Identifier: MIT
// Stacks children from the top, each as wide as the padded rect and as high as it prefers.
#pragma once

#include "engine/ui/ui_layout_group.h"

namespace engine {

/// A child's height is its LayoutElement's preferred height (at least its min height) when set, else
/// the preferred height of its own layout group, else its current rect height.
class VerticalLayoutGroup : public UiLayoutGroup {
public:
    float spacing() const { return spacing_; }
    void SetSpacing(float s) { spacing_ = s; }
    /// Stretches children to the padded width (on by default); off keeps their own widths.
    bool controlChildWidth() const { return controlWidth_; }
    void SetControlChildWidth(bool on) { controlWidth_ = on; }

    float PreferredHeight(float width) const override;
    void Arrange(Vec2 size) override;

private:
    float ChildHeight(const RectTransform& child, float width) const;
    float ChildWidth(const RectTransform& child, float innerWidth) const;

    float spacing_ = 0;
    bool controlWidth_ = true;
};

} // namespace engine
