// SPDX-License-Identifier: MIT
// Rasterised art kept for reuse: in memory for the life of the engine (every scene and every renderer
// share it), and on disk in the data folder's cache so the next start needs no rasterising. An entry is
// keyed by the recipe's text and the size; a damaged or stale file is ignored and written anew.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/image.h"

namespace engine {

class RasterCache {
public:
    /// `folder` empty: memory only.
    explicit RasterCache(std::string folder = "");
    /// Waits for the helper threads of Prefetch (what they have not started is dropped) and for the files
    /// still being written.
    ~RasterCache();
    RasterCache(const RasterCache&) = delete;
    RasterCache& operator=(const RasterCache&) = delete;

    /// The picture of the recipe `recipeText` (sprite `name`) at `scale`: from memory, else from the
    /// folder, else made by `make` and kept in both. What `make` throws passes through, nothing kept.
    /// A picture made is written to the folder by a thread of the cache's own, so the caller does not
    /// wait for the disk; Flush waits for it.
    std::shared_ptr<const Image> Get(const std::string& name, const std::string& recipeText, float scale,
                                     const std::function<Image()>& make);

    /// One picture Prefetch is to have ready: Get's arguments.
    struct Wanted {
        std::string name, recipeText;
        float scale = 1;
        std::function<Image()> make; // called on a helper thread: it must own what it uses
    };
    /// Starts getting each picture of `wanted` not in memory yet, from the folder or by its `make`, several
    /// side by side on helper threads, and returns at once; a Get of one of them then waits for that one
    /// alone. Get's answers, its counts and the files it writes are what they would be without this: a
    /// picture is counted, and written to the folder, when a Get takes it, and one no Get asks for is
    /// neither. Entries already being prepared are not asked for twice.
    void Prefetch(std::vector<Wanted> wanted);

    /// Returns once every file a Get has asked to write so far is written (or has failed).
    void Flush();

    const std::string& folder() const { return folder_; }
    /// The file an entry is kept in (empty without a folder).
    std::string PathOf(const std::string& name, const std::string& recipeText, float scale) const;

    /// Counts, for benchmarks and tests.
    struct Stats {
        long made = 0, fromDisk = 0, fromMemory = 0, damaged = 0;
    };
    const Stats& stats() const { return stats_; }

    /// The file format (for tests and fuzzing as much as for the cache). The bytes an entry of `key` is
    /// kept as; touches no member, so the helper threads may call it.
    static std::vector<unsigned char> FileBytes(uint64_t key, const Image& image);
    /// The picture a file's bytes hold, or null when they are damaged in any way (magic, size, key,
    /// checksum, rows) or too big for a file.
    static std::shared_ptr<const Image> FromFileBytes(const std::vector<unsigned char>& file, uint64_t key);
    /// Rewrites the last 8 bytes of `file` as the checksum of the rest, so damage inside it reaches the
    /// row decoder; a file too short for a header and a checksum is left alone.
    static void Seal(std::vector<unsigned char>& file);

private:
    static uint64_t KeyOf(const std::string& recipeText, float scale);
    enum class ReadResult { OK, MISSING, DAMAGED };
    /// Touches no member, so the helper threads may call it.
    static std::shared_ptr<const Image> ReadFile(const std::string& path, uint64_t key, ReadResult& result);
    std::shared_ptr<const Image> Read(const std::string& path, uint64_t key);
    /// Hands a file to the writer: `data`, or when it is empty the encoding of `image` under `key`.
    void Write(std::string path, std::vector<unsigned char> data, uint64_t key, std::shared_ptr<const Image> image);

    std::string folder_;
    std::map<std::pair<std::string, uint64_t>, std::shared_ptr<const Image>> memory_;
    Stats stats_;
    struct Prefetching; // the pictures being prepared, and the threads preparing them
    std::unique_ptr<Prefetching> prefetching_;
    struct Writer; // the files to write, and the thread writing them
    std::unique_ptr<Writer> writer_;
};

} // namespace engine
