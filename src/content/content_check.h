// SPDX-License-Identifier: MIT
// The content documents checked whole before any scene is built: every key the game reads, its kind and
// the range the game can use, across every scene. A fault names the file and the key's whole path
// ("content/playfield.json: failZones.2.center.0 must be from -1000 to 1000"), and the game does not start.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace content {

/// The documents by name (content/<name>.json).
using ContentSet = std::map<std::string, nlohmann::json>;

/// The names of every content document the game reads.
const std::vector<std::string>& ContentNames();

/// Reads every content document, checks them all and registers the checked texts with the engine's
/// resource store, so every scene, whenever it opens, builds from what was checked. `dir` empty: the
/// documents the resource store has (the shipped folder, or texts registered already); else the
/// folder `dir`, which must hold every document. Throws ContentError on the first fault.
void LoadCheckedContent(engine::Engine& engine, const std::string& dir = "");

/// Checks a whole set (a document missing from it is a fault); `fileOf(name)` is the file a fault names.
/// Throws ContentError on the first fault.
void CheckContent(const ContentSet& docs, const std::function<std::string(const std::string&)>& fileOf);

/// Whether the checks cover this key path of a document ("failZones.2.center"): every key a builder
/// reads must be covered.
bool IsChecked(const std::string& doc, const std::string& path);

} // namespace content
