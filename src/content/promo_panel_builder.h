// SPDX-License-Identifier: MIT
// Builds the cross-promotion panel from assets/content/promo.json: its canvas, the sliding root with the
// scrolling background, the top bar (title, installed counter, close control), the featured slot and the
// grid, the grid button's template, and the panel's manager with every editor-set field.
#pragma once

namespace engine {
class Scene;
}

namespace game {
class ZPlaynook;
}

namespace content {

/// Adds the panel to `scene` (hidden until opened); throws ContentError when promo.json is missing or
/// malformed.
game::ZPlaynook& BuildPromoPanel(engine::Scene& scene);

} // namespace content
