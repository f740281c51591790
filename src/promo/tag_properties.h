// SPDX-License-Identifier: MIT
// One badge style of the promoted games' buttons.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace game {

struct TagProperties {
    /// The badge's text.
    std::string Tag;
    engine::Color BGColor{1, 1, 1, 1};
    engine::Color TextColor{0, 0, 0, 1};
};

} // namespace game
