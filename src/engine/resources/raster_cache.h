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

#include "engine/render/image.h"

namespace engine {

class RasterCache {
public:
    /// `folder` empty: memory only.
    explicit RasterCache(std::string folder = "");

    /// The picture of the recipe `recipeText` (sprite `name`) at `scale`: from memory, else from the
    /// folder, else made by `make` and kept in both. What `make` throws passes through, nothing kept.
    std::shared_ptr<const Image> Get(const std::string& name, const std::string& recipeText, float scale,
                                     const std::function<Image()>& make);

    const std::string& folder() const { return folder_; }
    /// The file an entry is kept in (empty without a folder).
    std::string PathOf(const std::string& name, const std::string& recipeText, float scale) const;

    /// Counts, for benchmarks and tests.
    struct Stats {
        long made = 0, fromDisk = 0, fromMemory = 0, damaged = 0;
    };
    const Stats& stats() const { return stats_; }

private:
    static uint64_t KeyOf(const std::string& recipeText, float scale);
    std::shared_ptr<const Image> Read(const std::string& path, uint64_t key);
    void Write(const std::string& path, uint64_t key, const Image& image);

    std::string folder_;
    std::map<std::pair<std::string, uint64_t>, std::shared_ptr<const Image>> memory_;
    Stats stats_;
    bool folderReady_ = false, writeFailed_ = false;
};

} // namespace engine
