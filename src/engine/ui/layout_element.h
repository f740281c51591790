// SPDX-License-Identifier: MIT
// Per-element sizes a layout group reads, and the switch that keeps an element out of its layout.
#pragma once

#include "engine/scene/component.h"

namespace engine {

/// Sizes in canvas units; a negative size is unset (the layout falls back to the element's own rect).
class LayoutElement : public Component {
public:
    float minWidth() const { return minWidth_; }
    void SetMinWidth(float v) { minWidth_ = v; }
    float minHeight() const { return minHeight_; }
    void SetMinHeight(float v) { minHeight_ = v; }
    float preferredWidth() const { return preferredWidth_; }
    void SetPreferredWidth(float v) { preferredWidth_ = v; }
    float preferredHeight() const { return preferredHeight_; }
    void SetPreferredHeight(float v) { preferredHeight_ = v; }
    /// The parent's layout group neither places nor counts this element.
    bool ignoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool on) { ignoreLayout_ = on; }

private:
    float minWidth_ = -1, minHeight_ = -1;
    float preferredWidth_ = -1, preferredHeight_ = -1;
    bool ignoreLayout_ = false;
};

} // namespace engine
