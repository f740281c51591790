// SPDX-License-Identifier: MIT
// The game's state as one JSON object: what the driver's `dump` step prints.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
class SceneObject;
} // namespace engine

namespace app {

/// The state of the running game scene; keys never change meaning (later work only adds keys).
nlohmann::ordered_json DumpState(engine::Engine& engine);
/// The whole preference store, each key mapped to its value.
nlohmann::ordered_json DumpPrefs(engine::Engine& engine);

/// One area's keys, added to the dump object; sections run in a fixed order so the output is stable.
using DumpSection = void (*)(engine::Engine& engine, nlohmann::ordered_json& dump);

/// The cross-promotion panel: open, interactable, counter, featured, games.
void DumpPromo(engine::Engine& engine, nlohmann::ordered_json& dump);
/// The running scene's play style (`scene`), the continue caption (`shown.continue`), and in the bottle
/// scene the bottle and the laid-out platforms.
void DumpPlayStyle(engine::Engine& engine, nlohmann::ordered_json& dump);

/// Four decimals: enough to follow the physics, short enough to read, and the same on every run (no "-0").
double RoundForDump(double v);
/// True when the object exists and is active in the hierarchy.
bool Shown(const engine::SceneObject* object);

} // namespace app
