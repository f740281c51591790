// SPDX-License-Identifier: MIT
// The game's state as one JSON object: what the driver's `dump` step prints.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace app {

/// The state of the running game scene; keys never change meaning (later work only adds keys).
nlohmann::ordered_json DumpState(engine::Engine& engine);
/// The whole preference store, each key mapped to its value.
nlohmann::ordered_json DumpPrefs(engine::Engine& engine);

} // namespace app
