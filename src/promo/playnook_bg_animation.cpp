// SPDX-License-Identifier: MIT
#include "promo/playnook_bg_animation.h"

#include <cmath>

#include "engine/core/clock.h"
#include "engine/ui/ui_raw_image.h"

namespace game {

// Scrolls a texture by adding speed times frame time to its rectangle's origin and wrapping each
// axis, so 1.25 becomes 0.25 and -0.25 becomes 0.75 and the offset stays small however long it
// runs.
float PlaynookBGAnimation::Wrap01(float v) {
    if (!std::isfinite(v)) return 0;
    const float f = v - std::floor(v);
    return f >= 1.0f ? 0.0f : f; // a tiny negative v rounds up to exactly 1
}

void PlaynookBGAnimation::Update() {
    if (!m_ImageComponent) return;
    const float dt = engine::Time::deltaTime();
    engine::UvRect r = m_ImageComponent->uvRect();
    r.x = Wrap01(r.x + m_scrollingSpeed.x * dt);
    r.y = Wrap01(r.y + m_scrollingSpeed.y * dt);
    m_ImageComponent->SetUvRect(r);
}

} // namespace game
