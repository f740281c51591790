// SPDX-License-Identifier: MIT
#include "support/started_game.h"

namespace bench {

StartedGame::StartedGame(int scene) {
    content::StartGameOrThrow(engine, scene);
    // Reached only if the start did not throw.
    engine.Frame(kFrameSeconds);
}

// Zero or a negative `n` runs no frame.
void StartedGame::Frames(int n) {
    for (int i = 0; i < n; ++i)
        engine.Frame(kFrameSeconds);
}

} // namespace bench
