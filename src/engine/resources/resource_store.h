// SPDX-License-Identifier: MIT
// Packaged resources by path: object templates ("Prefabs/<name>"), text documents and sound clips.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/resources/raster_cache.h"

namespace engine {

class Logger;
class SceneObject;

/// An object template: copies are made by building a fresh object with `build`.
struct Prefab {
    std::string name;
    /// Adds the components and children of a copy to `root`, which is already named and placed.
    std::function<void(SceneObject& root)> build;
};

class ResourceStore {
public:
    ResourceStore(Logger& log, std::string assetsDir);
    ~ResourceStore();

    void RegisterPrefab(const std::string& path, Prefab prefab);
    /// The template at `path`, or none.
    const Prefab* LoadPrefab(const std::string& path) const;

    /// A text document: a registered one, else the file at assets/<path>, <path>.json or <path>.txt.
    std::optional<std::string> LoadText(const std::string& path) const;
    void RegisterText(const std::string& path, std::string text);
    /// Documents under `folder`/ (the first part of a path, "content") are read from `dir` instead of
    /// the assets folder: a copy of them beside the game, such as a player's mod.
    void MapFolder(const std::string& folder, std::string dir);

    /// A clip by name: a registered one, else synthesised from assets/sound/<name>.json (cached).
    /// A missing or broken recipe logs a warning once and gives none.
    const AudioClip* LoadClip(const std::string& name);
    void RegisterClip(AudioClip clip);
    /// Starts synthesising every recipe in assets/sound, several side by side on threads of its own, and
    /// returns at once; a LoadClip of one of them waits for that clip alone. What LoadClip gives is
    /// unchanged: a clip whose recipe text is no longer the same, or that failed here, is made (or
    /// reported) by LoadClip as before. A second call does nothing.
    void PrepareClips();

    const std::string& assetsDir() const { return assetsDir_; }

    /// Rasterised art, shared by every scene and renderer of the engine; on disk under `folder`/art
    /// once a cache folder is set (the data folder's cache), else in memory only.
    RasterCache& rasters() { return *rasters_; }
    void SetCacheDir(const std::string& folder) { rasters_ = std::make_unique<RasterCache>(folder + "/art"); }

private:
    Logger& log_;
    std::string assetsDir_;
    std::map<std::string, Prefab> prefabs_;
    std::map<std::string, std::string> texts_;
    std::map<std::string, std::string> folders_; // first path part -> the folder it is read from
    std::map<std::string, std::unique_ptr<AudioClip>> clips_; // none stored for a failed load
    struct Preparation; // the clips being made, and the threads making them
    std::unique_ptr<Preparation> preparing_;
    std::unique_ptr<RasterCache> rasters_ = std::make_unique<RasterCache>();
};

} // namespace engine
