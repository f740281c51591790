// SPDX-License-Identifier: MIT
#include "engine/resources/resource_store.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/logger.h"
#include "engine/audio/sound_recipe.h"
#include "engine/resources/helper_threads.h"

namespace engine {

/// Clips made on helper threads. Each slot's recipe text is read before the threads start; a slot's
/// clip belongs to its worker until `done`, then to whoever takes it.
struct ResourceStore::Preparation {
    struct Slot {
        std::string name, recipeText;
        std::unique_ptr<AudioClip> clip; // none when it failed
        bool done = false, taken = false;
    };
    std::vector<Slot> slots;
    std::map<std::string, size_t> byName;
    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    std::vector<std::thread> workers;

    void Work() {
        for (size_t i = next++; i < slots.size(); i = next++) {
            std::unique_ptr<AudioClip> made;
            try {
                AudioClip clip = Synthesize(SoundRecipe::Parse(slots[i].recipeText, slots[i].name));
                clip.name = slots[i].name;
                made = std::make_unique<AudioClip>(std::move(clip));
            } catch (const std::exception&) {
                // LoadClip tries again and reports it, once, if the game ever asks for it.
            }
            const std::lock_guard<std::mutex> lock(mutex);
            slots[i].clip = std::move(made);
            slots[i].done = true;
            finished.notify_all();
        }
    }
    /// The clip made for `name`, once it is done; none if there is none (or it was taken already).
    Slot* Take(const std::string& name) {
        auto it = byName.find(name);
        if (it == byName.end())
            return nullptr;
        Slot& slot = slots[it->second];
        std::unique_lock<std::mutex> lock(mutex);
        finished.wait(lock, [&] { return slot.done; });
        if (slot.taken)
            return nullptr;
        slot.taken = true;
        return &slot;
    }
    ~Preparation() {
        next = slots.size(); // what has not started is not needed any more
        for (std::thread& t : workers)
            t.join();
    }
};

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
    std::string file = assetsDir_ + "/" + path;
    if (const size_t slash = path.find('/'); slash != std::string::npos)
        if (const auto it = folders_.find(path.substr(0, slash)); it != folders_.end())
            file = it->second + path.substr(slash);
    for (const char* ext : {"", ".json", ".txt"})
        if (auto text = ReadFile(file + ext)) return text;
    return std::nullopt;
}

void ResourceStore::MapFolder(const std::string& folder, std::string dir) { folders_[folder] = std::move(dir); }

void ResourceStore::RegisterText(const std::string& path, std::string text) { texts_[path] = std::move(text); }

void ResourceStore::RegisterClip(AudioClip clip) {
    std::string name = clip.name;
    clips_[name] = std::make_unique<AudioClip>(std::move(clip));
}

const AudioClip* ResourceStore::LoadClip(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
    std::unique_ptr<AudioClip>& slot = clips_[name]; // stays empty on failure, so we warn once
    auto text = LoadText("sound/" + name + ".json");
    if (auto* made = preparing_ ? preparing_->Take(name) : nullptr) {
        if (made->clip && text && *text == made->recipeText) {
            slot = std::move(made->clip);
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
    if (preparing_)
        return;
    preparing_ = std::make_unique<Preparation>();
    Preparation& job = *preparing_;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(assetsDir_ + "/sound", ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != ".json")
            continue;
        const std::string name = it->path().stem().string();
        if (clips_.count(name))
            continue;
        if (auto text = LoadText("sound/" + name + ".json")) {
            job.byName[name] = job.slots.size();
            job.slots.push_back({name, std::move(*text), nullptr, false, false});
        }
    }
    // Each clip is made alone from its own recipe, so the samples do not depend on who made them.
    StartHelpers(job.workers, job.slots.size(), [&job] { job.Work(); });
}

} // namespace engine
