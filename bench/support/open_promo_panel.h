// SPDX-License-Identifier: MIT
// The game with the cross-promotion panel open and settled over a list three screens long, and a finger
// dragging the list up and down.
#pragma once

#include "support/started_game.h"

namespace bench {

struct OpenPromoPanel : StartedGame {
    /// Store checks stay local; the finger is down on the list when this returns.
    explicit OpenPromoPanel(Drawing drawing);
    /// One frame of the drag: 40 frames up, 40 down, so the list keeps moving inside its bounds.
    void Frame();

private:
    int step_ = 0;
};

} // namespace bench
