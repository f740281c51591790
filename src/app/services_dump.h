// SPDX-License-Identifier: MIT
// The services' part of the driver's output: the dump section, the game service, the Java calls.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace app {

/// Adds shown.leaderboard, shown.achievements and shown.privacy to the dump.
void DumpServices(engine::Engine& engine, nlohmann::ordered_json& dump);
/// The local game service: signed_in, boards {id: {best, posts}}, achievements {id: progress}; null when
/// the game service is not the local one.
nlohmann::ordered_json DumpGameService(engine::Engine& engine);
/// The Java calls recorded since the last call, as [{class, method, args}]; empty when the bridge is not
/// the desktop model.
nlohmann::ordered_json TakeJavaCalls(engine::Engine& engine);

} // namespace app
