// SPDX-License-Identifier: MIT
#include "gameplay/hole.h"

#include "engine/scene/scene_object.h"

namespace game {

void Hole::ShowVariant(int n) {
    // Null entries are skipped but keep their place, so `n` is a list position.
    for (size_t i = 0; i < m_listHoles.size(); ++i)
        if (m_listHoles[i]) m_listHoles[i]->SetActive(int(i) == n);
}

int Hole::shownVariant() const {
    // Should several variants be active, the lowest index wins.
    for (size_t i = 0; i < m_listHoles.size(); ++i)
        if (m_listHoles[i] && m_listHoles[i]->activeSelf()) return int(i);
    return -1;
}

} // namespace game
