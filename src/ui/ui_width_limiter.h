// SPDX-License-Identifier: MIT
// Makes a UI rect as wide as a reference less a margin, but no wider than a limit, once.
#pragma once

#include "engine/scene/behaviour.h"

namespace engine {
class RectTransform;
}

namespace game {

class UIWidthLimiter : public engine::Behaviour {
public:
    /// The reference rect (as a rule the canvas).
    engine::RectTransform* m_CanvasReference = nullptr;
    /// The rect that is resized.
    engine::RectTransform* m_RectTransform = nullptr;
    float m_widthLimit = 0;
    float m_Margins = 0;

    void Start() override { setSizeFix(); }
    /// Width = min(reference width - margins, limit), keeping the anchors; no lower bound. A missing
    /// rect is a configuration fault, logged.
    void setSizeFix();
};

} // namespace game
