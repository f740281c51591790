// SPDX-License-Identifier: MIT
// The runner scene in play: ten runners that turn at the sides (so nobody escapes) and five droppings
// falling beside the street, where they meet no one.
#pragma once

#include <vector>

#include "actors/runner_scene.h"
#include "support/started_game.h"

namespace engine {
class SceneObject;
}

namespace bench {

struct BusyStreet : StartedGame {
    BusyStreet();
    /// Droppings back to the top, beside the street, and every runner on it.
    void Refill();
    /// All ten runners on the street, the game idle and every dropping in the air.
    bool busy() const;

    /// Runner `i` of the crowd on the street, turning at the sides.
    void Place(int i);

    game::RunnerScene* scene = nullptr;
    std::vector<engine::SceneObject*> drops;
};

} // namespace bench
