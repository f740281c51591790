// SPDX-License-Identifier: MIT
// The numbered platforms of the bottle scene, read from content/bottle.json and checked before any of
// it is used: the templates, one entry per platform in number order, the two lists of entries the
// later levels draw from, and the reach of a throw that every gap between neighbours must keep within.
#pragma once

#include <string>
#include <vector>

#include "content/content_doc.h"
#include "engine/core/math.h"
#include "gameplay/game_enums.h"

namespace content {

struct PlatformTable {
    struct Template {
        std::string name;
        float width = 2;
        game::MOVESTATES move = game::MOVESTATES::STATIC;
        bool heightLock = false;
        float defaultHeight = 0;
    };
    std::vector<Template> templates;
    /// One per platform: x = width to the next, y = height, z = template index.
    std::vector<engine::Vec3> stats;
    std::vector<int> controlledRandom, controlledRandomRelax;

    /// Reads and checks the document. Throws ContentError naming the document and the entry when the
    /// table is empty, a number is out of order, a template is unknown, a gap lies beyond the throw's
    /// reach, or a list names an entry the table does not have.
    static PlatformTable Read(const ContentDoc& doc);
    /// The height a platform of entry `index` really stands at (a height lock wins).
    float HeightOf(size_t index) const;
};

} // namespace content
