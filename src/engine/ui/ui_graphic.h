// SPDX-License-Identifier: MIT
// Base of the UI elements that draw something (images, raw images, texts): colour and raycast target.
#pragma once

#include "engine/scene/component.h"
#include "engine/core/math.h"
#include "engine/tween/tween_manager.h"

namespace engine {

class UiGraphic : public Component, public Tintable {
public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    /// Whether pointer raycasts can hit this element (on by default, as a blocker needs no extra setup).
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    /// Multiplier that a button puts on its target graphic for its normal, pressed and disabled looks.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    /// The colour as drawn, before the canvas groups' alpha.
    Color drawColor() const {
        return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
    }

    float alpha() const override { return color_.a; }
    void SetAlpha(float a) override { color_.a = a; }

private:
    Color color_{1, 1, 1, 1};
    Color tint_{1, 1, 1, 1};
    bool raycastTarget_ = true;
};

} // namespace engine
