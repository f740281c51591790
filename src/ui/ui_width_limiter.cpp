// SPDX-License-Identifier: MIT
#include "ui/ui_width_limiter.h"

#include <algorithm>

#include "engine/core/logger.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace game {

// Sets one rect's width from another's, once both are known to be present; otherwise it warns and
// changes nothing.
void UIWidthLimiter::setSizeFix() {
    if (!m_CanvasReference || !m_RectTransform) {
        engine::Log::Warning("UIWidthLimiter on '" + object().name() +
                             "': needs both rects; width left as it is");
        return;
    }
    // With margins of 40 and a limit of 800, a reference of 1080 gives 800 and one of 600 gives
    // 560. The margins are subtracted once, so they are the total for both sides.
    const float w = std::min(m_CanvasReference->rect().width - m_Margins, m_widthLimit);
    m_RectTransform->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::HORIZONTAL, w);
}

} // namespace game
