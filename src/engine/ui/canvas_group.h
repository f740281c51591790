// SPDX-License-Identifier: MIT
// Alpha and input switches for a UI subtree: alpha multiplies everything below, and the subtree can stop
// accepting input or stop blocking pointer hits.
#pragma once

#include "engine/scene/component.h"
#include "engine/tween/tween_manager.h"

namespace engine {

/// Nested groups combine: alphas multiply, and any group that switches input off wins. A disabled
/// group has no effect.
class CanvasGroup : public Component, public Tintable {
public:
    float alpha() const override { return alpha_; }
    void SetAlpha(float a) override { alpha_ = a; }
    /// Buttons below accept input (they still block hits when off).
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    /// Elements below can be hit by pointer raycasts.
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

} // namespace engine
