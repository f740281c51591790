// SPDX-License-Identifier: MIT
#include "engine/resources/resource_store.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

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
    auto text = LoadText("sound/" + name + ".json");
    if (auto it = prepared_.find(name); it != prepared_.end()) {
        PreparedClip made = std::move(it->second);
        prepared_.erase(it);
        if (made.clip && text && *text == made.recipeText) {
            slot = std::move(made.clip);
            return slot.get();
        }
    }
    if (text) {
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

void ResourceStore::PrepareClips() {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(assetsDir_ + "/sound", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") {
            const std::string name = it->path().stem().string();
            if (!clips_.count(name) && !prepared_.count(name))
                names.push_back(name);
        }
    std::vector<PreparedClip> made(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        if (auto text = LoadText("sound/" + names[i] + ".json"))
            made[i].recipeText = std::move(*text);
    // Each clip is made alone from its own recipe, so the samples do not depend on who made them.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < names.size(); i = next++) {
            try {
                AudioClip clip = Synthesize(SoundRecipe::Parse(made[i].recipeText, names[i]));
                clip.name = names[i];
                made[i].clip = std::make_unique<AudioClip>(std::move(clip));
            } catch (const std::exception&) {
                // LoadClip tries again and reports it, once, if the game ever asks for it.
            }
        }
    };
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> helpers;
    const size_t count = std::min({cores, size_t(8), names.size()});
    helpers.reserve(count);
    for (size_t k = 1; k < count; ++k) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // fewer hands: the rest is done here
        }
    }
    work();
    for (std::thread& t : helpers)
        t.join();
    for (size_t i = 0; i < names.size(); ++i)
        prepared_[names[i]] = std::move(made[i]);
}

} // namespace engine
