// SPDX-License-Identifier: MIT
// What the window's session recorder writes and the driver's replay reads back: numbers and key names as
// step words, the saved game as lines of its values, and the dump a recording checks with its digests.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/input.h"
#include "engine/storage/pref_store.h"

namespace engine {
class Engine;
} // namespace engine

namespace app {

class MemoryFileOps;

using PrefValues = std::map<std::string, engine::PrefStore::Value>;

/// The version a recording names in its first step (`recording 1`).
inline constexpr int kRecordingVersion = 1;
/// How many frames one `digests` line covers.
inline constexpr int kDigestsPerLine = 30;

/// The shortest text that reads back as exactly `v` (a pointer's position in pixels, say).
std::string NumberText(float v);
/// A finite number, the whole of the text; false otherwise.
bool ParseNumber(const std::string& text, float& v);

/// The step word of a key ("back", "space", "fullscreen", "mute"), and back; false for another word.
const char* KeyName(engine::Key key);
bool KeyOfName(const std::string& name, engine::Key& key);

/// A store as step lines: `VERB none` when it is empty, else one `VERB int|float|string "KEY" VALUE` per
/// value (KEY and a string VALUE as JSON strings). Keys that name a credential are left out.
std::vector<std::string> StoreLines(const std::string& verb, const PrefValues& values);
/// Reads what follows the verb of such a line: `none` sets `none`, otherwise `key` and `value`. Returns
/// why the words are not a store line, or "" when they are. A trailing comment is allowed.
std::string ParseStoreLine(std::string_view words, bool& none, std::string& key, engine::PrefStore::Value& value);
/// Whether a saved-game key names a credential (a token, secret or password), which a recording never holds.
bool SecretKey(const std::string& key);

/// The values a copy of a store's files reads as, through the store's own loading (the main file, or its
/// backup where the main one is damaged), without touching the files. `present` tells whether either file
/// was there at all.
PrefValues ReadStoreCopy(const std::string& folder, const std::string& fileName,
                         const engine::PrefStoreFormat& format, bool& present);
/// Writes `values` as a store's file at folder/fileName into `files`, as the store itself saves it.
void WriteStoreCopy(MemoryFileOps& files, const std::string& folder, const std::string& fileName,
                    const engine::PrefStoreFormat& format, const PrefValues& values);

/// The state a recording checks: the dump, with the addresses of files in the data folder written
/// relative to it ("file://<data>/..."), so no recording holds where a player's folder is.
nlohmann::ordered_json RecordedDump(engine::Engine& engine);
/// 64-bit FNV-1a of the text.
uint64_t Digest(std::string_view text);
/// A digest folded to 32 bits, as 8 lowercase hex digits: what a `digests` line holds per frame.
std::string ShortDigest(uint64_t digest);

} // namespace app
