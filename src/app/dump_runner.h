// SPDX-License-Identifier: MIT
// The runner scene's part of the driver's dump: the bird, the enemies on the street, the droppings.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace app {

/// In the runner scene: `bird` {x, y, state, direction}, `enemies` [{x, y, variant, alive, chant}] and
/// `droppings` (how many are falling or stuck); elsewhere nothing.
void DumpRunner(engine::Engine& engine, nlohmann::ordered_json& dump);

} // namespace app
