// SPDX-License-Identifier: MIT
// The preference store: int, float and string values by key, kept in memory until Save writes them
// durably. A save never leaves a damaged file behind; a damaged file never stops the game.
#pragma once

#include <map>
#include <string>
#include <variant>

namespace engine {

class Logger;
class FileOps;

class PrefStore {
public:
    using Value = std::variant<int, float, std::string>;

    /// `folder` holds the file `fileName`, its backup and any set-aside copies. `ops` defaults to POSIX.
    PrefStore(Logger& log, std::string folder, std::string fileName = "prefs.json", FileOps* ops = nullptr);
    ~PrefStore();

    /// Reads the file: a damaged main file falls back to the backup; a file that cannot be read at all is
    /// set aside (renamed, never deleted) with a warning, and the store starts empty.
    void Load();
    /// Writes the whole store durably. Returns false (and logs an error) when the disk refused it; the
    /// values stay in memory and the previous file stays intact.
    bool Save();

    /// A missing key, or one holding another type, reads as 0, 0.0 or empty.
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, std::string value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    /// Every value, by key in sorted order.
    const std::map<std::string, Value>& values() const { return values_; }
    /// Whether there are writes not yet saved.
    bool dirty() const { return dirty_; }
    const std::string& path() const { return path_; }

private:
    Logger& log_;
    std::string folder_, path_;
    FileOps* ops_;
    bool ownsOps_ = false;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
};

/// Facade over the current engine's preference store.
struct Prefs {
    static int GetInt(const std::string& key, int fallback = 0);
    static float GetFloat(const std::string& key, float fallback = 0);
    static std::string GetString(const std::string& key, const std::string& fallback = {});
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, std::string value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static bool Save();
};

} // namespace engine
