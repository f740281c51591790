// SPDX-License-Identifier: MIT
#include "promo/z_playnook_constraints.h"

#include "engine/ui/grid_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace game {

void ZPlaynookConstraints::Start() {
    FixConstraints();
    engine::Ui::ForceUpdateCanvases();
}

void ZPlaynookConstraints::FixConstraints() {
    if (!m_GamesListMainRect || !m_FeaturedImageLayoutElement || !m_GamesGridLayoutGroup) return;
    const float half = m_GamesListMainRect->rect().width * 0.5f;
    m_FeaturedImageLayoutElement->SetPreferredHeight(half + m_ReferenceFeaturedGameOffset);
    const float cellWidth = half - m_GamesGridLayoutGroup->spacing().x * 0.5f;
    const float cellHeight = cellWidth * 0.5f + m_RefGridElementHeight;
    m_GamesGridLayoutGroup->SetCellSize({cellWidth, cellHeight});
}

} // namespace game
