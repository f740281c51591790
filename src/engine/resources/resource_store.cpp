// SPDX-License-Identifier: MIT
#include "engine/resources/resource_store.h"

#include <fstream>
#include <sstream>

#include "engine/core/logger.h"
#include "engine/audio/sound_recipe.h"

namespace engine {

ResourceStore::ResourceStore(Logger& log, std::string assetsDir) : log_(log), assetsDir_(std::move(assetsDir)) {}
ResourceStore::~ResourceStore() = default;

void ResourceStore::RegisterPrefab(const std::string& path, Prefab prefab) { prefabs_[path] = std::move(prefab); }

const Prefab* ResourceStore::LoadPrefab(const std::string& path) const {
    auto it = prefabs_.find(path);
    return it == prefabs_.end() ? nullptr : &it->second;
}

static std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return out.str();
}

std::optional<std::string> ResourceStore::LoadText(const std::string& path) const {
    if (auto it = texts_.find(path); it != texts_.end()) return it->second;
    // Resource paths are relative and stay inside the assets folder.
    if (path.empty() || path.front() == '/' || path.find("..") != std::string::npos) return std::nullopt;
    for (const char* ext : {"", ".json", ".txt"})
        if (auto text = ReadFile(assetsDir_ + "/" + path + ext)) return text;
    return std::nullopt;
}

void ResourceStore::RegisterText(const std::string& path, std::string text) { texts_[path] = std::move(text); }

void ResourceStore::RegisterClip(AudioClip clip) {
    std::string name = clip.name;
    clips_[name] = std::make_unique<AudioClip>(std::move(clip));
}

const AudioClip* ResourceStore::LoadClip(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
    std::unique_ptr<AudioClip>& slot = clips_[name]; // stays empty on failure, so we warn once
    if (auto text = LoadText("sound/" + name + ".json")) {
        try {
            AudioClip clip = Synthesize(SoundRecipe::Parse(*text, name));
            clip.name = name;
            slot = std::make_unique<AudioClip>(std::move(clip));
            return slot.get();
        } catch (const std::exception& e) {
            log_.Write(LogLevel::WARNING, std::string("Audio clip '") + name + "' is broken: " + e.what());
            return nullptr;
        }
    }
    log_.Write(LogLevel::WARNING, "Audio clip '" + name + "' not found");
    return nullptr;
}

} // namespace engine
