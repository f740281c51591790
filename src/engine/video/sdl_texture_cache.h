// SPDX-License-Identifier: MIT
// Backend only (included by the SDL renderer's sources): GPU textures for sprites, PNGs and pixel
// images, built on first use and rebuilt after the renderer loses its textures.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Engine;
class Image;
struct SpriteRecipe;
class Logger;
class ResourceStore;

class SdlTextureCache {
public:
    /// A texture and how it maps to the world.
    struct Sprite {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0; // texture pixels
        float pixelsPerUnit = 100; // texture pixels per world unit
        Vec2 pivot{0.5f, 0.5f};    // 0..1 of the size, from the top-left corner
        bool placeholder = false;
    };

    SdlTextureCache(SDL_Renderer* renderer, ResourceStore& resources, Logger& log);
    ~SdlTextureCache();
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    /// Size and placement of `name` before any scaling: a recipe (assets/art/<name>.json), else a PNG
    /// (assets/<name> or assets/<name>.png), else a magenta placeholder with one warning per name.
    const Sprite& Describe(const std::string& name);
    /// A texture of `name` at about `scale` times its native size: recipes are rasterised at the
    /// nearest power of two (1/8 .. 16) so they stay sharp; PNGs and placeholders have one size.
    const Sprite& Get(const std::string& name, float scale = 1);
    /// Starts making, several side by side on helper threads, the recipe rasters the current scenes will
    /// ask for when drawn now: world sprites through the main camera and UI images at their laid-out size
    /// (lay the UI out first), those with no texture yet. A Get of one then waits for it alone instead of
    /// rasterising it there and then; what Get gives, logs and counts is the same.
    void Prefetch(Engine& engine);
    /// A texture for a pixel image; uploaded again when `version` changes.
    SDL_Texture* ForImage(const std::shared_ptr<const Image>& image, uint64_t version);
    /// A soft white disc (particles).
    SDL_Texture* Disc();

    /// Forgets every texture (the renderer reported its textures lost); they are rebuilt on use.
    void Invalidate();
    /// Drops image textures whose images are gone.
    void Sweep();

    /// Whether every pixel of the texture is opaque (it can then be copied without blending).
    bool IsOpaque(SDL_Texture* texture) const { return opaque_.count(texture) != 0; }

private:
    static constexpr int kScales = 8; // 1/8 .. 16 in powers of two
    struct Entry {
        enum class Kind { RECIPE, PNG, MISSING } kind = Kind::MISSING;
        bool loaded = false;
        std::unique_ptr<SpriteRecipe> recipe; // kept so other scales need no new parse
        std::string recipeText;               // what the rasters are keyed by
        Sprite native;                        // size at scale 1; the texture itself for PNG and MISSING
        std::array<Sprite, kScales> scaled{}; // recipes only
    };
    struct ImageEntry {
        std::weak_ptr<const Image> image;
        uint64_t version = 0;
        SDL_Texture* texture = nullptr;
    };

    Entry& Resolve(const std::string& name);
    void PrefetchOrThrow(Engine& engine);
    /// The recipe of `name` if it has one that parses, resolving it as Load would; null (and nothing
    /// resolved, nothing logged) otherwise, so a first Get reports it as before.
    const SpriteRecipe* QuietRecipe(const std::string& name);
    static void SetRecipe(Entry& entry, std::unique_ptr<SpriteRecipe> recipe, std::string text);
    void Load(const std::string& name, Entry& entry);
    SDL_Texture* Upload(const Image& image);
    /// Starts faulting in heap memory for the big textures `sizes` (bytes each) will need; see ReadyMemory.
    void PrepareMemory(std::vector<size_t> sizes);
    std::unordered_set<SDL_Texture*> opaque_;

    SDL_Renderer* renderer_;
    ResourceStore& resources_;
    Logger& log_;
    std::unordered_map<std::string, Entry> sprites_;
    std::unordered_map<const Image*, ImageEntry> images_;
    SDL_Texture* disc_ = nullptr;
    bool software_ = false; // the renderer keeps each texture in memory it allocates on our heap
    struct ReadyMemory;     // heap blocks for the first frame's big textures, faulted in ahead
    std::unique_ptr<ReadyMemory> ready_;
};

} // namespace engine
