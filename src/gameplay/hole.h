// SPDX-License-Identifier: MIT
// The hole holder: the variants of the hole, of which at most one is shown at a time.
#pragma once

#include <vector>

#include "engine/scene/behaviour.h"

namespace game {

class Hole : public engine::Behaviour {
public:
    std::vector<engine::SceneObject*> m_listHoles; // editor-set
    /// Shows variant `n` and hides the others; an index outside the list hides them all.
    void ShowVariant(int n);
    /// The index of the variant shown, or -1.
    int shownVariant() const;
};

} // namespace game
