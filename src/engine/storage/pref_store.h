// SPDX-License-Identifier: MIT
// The preference store: int, float and string values by key, kept in memory until Save writes them
// durably. A save never leaves a damaged file behind; a damaged file never stops the game.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Logger;
class FileOps;

/// What tells one kind of store file from another: the header's first word, and how log lines and
/// reasons name it. Another store (not preferences) in the same protocol picks its own, so one kind of
/// file put in the other's place reads as damaged and is set aside.
struct PrefStoreFormat {
    std::string magic = "TBPREFS";
    std::string label = "prefs";      // log lines start "<label>: "
    std::string kind = "preferences"; // "it is not a <kind> file"
};

/// On disk the store is one header line and a JSON body:
///
///     TBPREFS 1 <crc32 of the body, 8 lowercase hex digits> <body length in bytes>\n
///     {"float": {"key": 0.5, "sky": "inf"}, "int": {"key": 3}, "string": {"name": "Ada"}}
///
/// The body is ASCII (other characters are \u escapes). Floats are written with enough digits to read
/// back bit for bit; NaN and the infinities are the strings "nan", "inf" and "-inf". A file whose magic,
/// version, length or checksum does not match is unreadable as a whole: nothing from it is used.
///
/// Save writes `<file>.tmp`, flushes it, links the current file to `<file>.bak` and renames the new file
/// into place, so at every instant either the old or the new file is complete under the main name, and
/// the backup holds the save before that. Unreadable files are renamed to `<file>.damaged-<n>`. A save
/// reports success only once a power cut can no longer undo it: the folder is flushed after the rename,
/// every folder the store makes has its name flushed in the folder above, and a store's first save
/// flushes every folder above its own, since whoever made them (the platform's pref path) may not have.
///
/// In play the game asks with SaveSoon: with a writer (StartWriter) the same steps run on the store's
/// own thread, from a copy of the encoded file, so no frame waits for a flush. Where the app may end
/// next or a caller must know, Save or Flush waits for it.
class PrefStore {
public:
    using Value = std::variant<int, float, std::string>;
    using Format = PrefStoreFormat;

    /// `folder` holds the file `fileName`, its backup and any set-aside copies; it is created on the first
    /// save. An empty `folder` keeps the store in memory only: Load and Save do nothing, and Save returns
    /// true. `ops` defaults to the POSIX calls; when given it is not owned and must outlive the store.
    PrefStore(Logger& log, std::string folder, std::string fileName = "prefs.json", FileOps* ops = nullptr,
              Format format = {});
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    /// Replaces the values in memory with the file's. A damaged main file falls back to the backup (with a
    /// warning); a file that cannot be read at all is set aside (renamed, never deleted) with a warning,
    /// and the store starts empty. A missing file (first start) is silent. Never throws.
    void Load();
    /// Writes the whole store durably. Returns false (and logs an error naming the failed step) when the
    /// disk refused it; the values stay in memory and stay dirty, and the previous file stays readable.
    /// Saves handed to the writer (SaveSoon) are finished first, so this one comes after them.
    bool Save();

    /// From now on SaveSoon hands its writes to a thread of the store's own, so a frame never waits for
    /// the disk. A build without threads (the browser's) keeps writing at once.
    void StartWriter();
    /// Asks for a save without waiting for the disk: the values are encoded now and, with a writer,
    /// written by it in the same steps as Save, a newer snapshot replacing one it has not started.
    /// Without a writer it is Save. Returns the write's ticket for Written and Durable: 0 when the values
    /// could not be encoded (logged, the store stays dirty).
    uint64_t SaveSoon();
    /// Blocks until every write asked for has been done, then logs what failed. Returns whether the
    /// last of them was written durably (true when none was asked for); a failed one leaves the store
    /// dirty, so the next save writes it again.
    bool Flush();
    /// The writer's failures into the log, and the store dirty again if its last write failed; cheap
    /// enough for every frame. Save, SaveSoon and Flush do it too.
    void Poll();
    /// Whether the write of `ticket` has been done, successfully or not.
    bool Written(uint64_t ticket) const;
    /// Whether the values saved under `ticket` are on disk (that write, or a later one, succeeded).
    bool Durable(uint64_t ticket) const;

    /// A missing key, or one holding another type, reads as `fallback`.
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    /// Keys and string values must be valid UTF-8; anything else is refused with an error in the log,
    /// since it could never be written to the file.
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, std::string value);
    /// As SetString, copied into the room of the string the key already holds, if it holds one.
    void AssignString(const std::string& key, std::string_view value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    /// Every value, by key in sorted order.
    const std::map<std::string, Value>& values() const { return values_; }
    /// Whether there are changes not yet on disk: unsaved, queued, or lost by a failed write.
    bool dirty() const;
    const std::string& path() const { return path_; }
    const std::string& backupPath() const { return backupPath_; }
    /// Made without a folder: Load and Save touch no file.
    bool inMemory() const { return folder_.empty(); }

private:
    void LoadFiles();
    void SetAside(const std::string& file);
    /// Whether the file at the main name reads as a whole, good save.
    bool MainHoldsAGoodSave();
    bool Store(const std::string& key, Value value);
    /// Encodes the values into `saveText_`; false (logged) when they cannot be.
    bool EncodeForSave();
    /// The write sequence for the encoded file `data`: the only code touching the disk state below. Run
    /// by one thread at a time (the writer, or the caller's while the writer is idle). On failure the
    /// log line goes into `failure`; on success `data` is swapped into `lastSaved_`.
    bool WriteSnapshot(std::string& data, std::string& failure);
    bool FailSave(std::string& failure, const char* step, const std::string& file, int err, bool removeTemp);
    /// Writes all of `data` to a new file at `path`, flushed and closed; on failure names the step.
    bool WriteWhole(const std::string& path, const std::string& data, const char*& step, int& err);
    /// Waits until the writer has nothing queued or running.
    void WaitIdle() const;
    /// Records what the write of `ticket` came to.
    void Finish(uint64_t ticket, bool ok);

    Logger& log_;
    Format format_;
    std::string folder_, path_, backupPath_, tempPath_;
    std::unique_ptr<FileOps> ownedOps_;
    FileOps* ops_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    // The disk state below (mainIsGood_ to readBack_) belongs to whoever runs WriteSnapshot.
    // False when the main file on disk is known to be damaged, so a save must not make it the backup.
    bool mainIsGood_ = true;
    // Whether every folder above the data folder was flushed since this store was made.
    bool ancestorsFlushed_ = false;
    // Kept from save to save with their room, so that a save in play allocates nothing: the file being
    // written, its body, the file last put in place (a main file that still reads as exactly that is a
    // good save without being parsed again) and what the main name was read back as.
    std::string saveText_, bodyText_, lastSaved_, readBack_;
    // Tickets: the last one handed out (by the caller's thread only), the last write finished and the
    // last one whose values reached the disk (set by whichever thread wrote).
    uint64_t issued_ = 0;
    std::atomic<uint64_t> done_{0}, durable_{0};
    struct Writer;
    std::unique_ptr<Writer> writer_;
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
    /// As PrefStore::SaveSoon: for saves made in play, which must not wait for the disk.
    static void SaveSoon();
};

} // namespace engine
