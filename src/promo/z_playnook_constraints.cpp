// SPDX-License-Identifier: MIT
#include "promo/z_playnook_constraints.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace game {

// Sizes the featured slot and the grid cells from the games list's current width, so two columns
// and their gap fill it. The rule runs once at start, followed by a forced layout, and then again
// in each late update while the list is visible.
void ZPlaynookConstraints::Start() {
    FixConstraints();
    engine::Ui::ForceUpdateCanvases();
}

void ZPlaynookConstraints::LateUpdate() {
    // Hidden, the list lays nothing out: the panel wakes this when it shows again.
    if (m_GamesListMainRect && !m_GamesListMainRect->object().activeInHierarchy()) return Sleep();
    FixConstraints();
}

void ZPlaynookConstraints::FixConstraints() {
    // With a width of 600, spacing of 20 and both reference values 40, the slot is 340 high and
    // cells are 290 by 185; 290 + 20 + 290 gives back 600.
    if (!m_GamesListMainRect || !m_FeaturedImageLayoutElement || !m_GamesGridLayoutGroup) return;
    const float half = m_GamesListMainRect->rect().width * 0.5f;
    m_FeaturedImageLayoutElement->SetPreferredHeight(half + m_ReferenceFeaturedGameOffset);
    const float cellWidth = half - m_GamesGridLayoutGroup->spacing().x * 0.5f;
    const float cellHeight = cellWidth * 0.5f + m_RefGridElementHeight;
    m_GamesGridLayoutGroup->SetCellSize({cellWidth, cellHeight});
}

} // namespace game
