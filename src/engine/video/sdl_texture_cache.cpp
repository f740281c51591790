// SPDX-License-Identifier: MIT
// Depends on SDL2 and SDL2_image (PNG loading). Textures are created for one renderer and die with it.
#include "engine/video/sdl_texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <set>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/logger.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/sprite_recipe.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resource_store.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_raw_image.h"
#include "engine/ui/ui_system.h"
#include "engine/video/draw_geometry.h"

namespace engine {

namespace {

int ScaleIndex(float scale) {
    // The negated test also catches NaN, which fails every comparison. Zero, negative and infinite
    // scales end up at native size too, since their logarithm could not be turned into an int.
    if (!(scale > 0) || !std::isfinite(scale))
        return 3;
    // Scales beyond the ends share the end slots: 0.05 rounds to -4, giving -1 and then slot 0;
    // 100 rounds to 7, giving 10 and then slot 7.
    return std::clamp(int(std::lround(std::log2(scale))) + 3, 0, 7);
}

// The inverse of ScaleIndex: slot 0 is 0.125, slot 3 is 1, slot 7 is 16. Prefetch and Get both
// rasterise at this value rather than at the scale asked for, so they agree on the same raster.
float ScaleOf(int index) {
    return std::ldexp(1.0f, index - 3);
}

} // namespace

/// The software renderer keeps a texture's pixels in a block it allocates from the heap and clears, so a
/// big texture's first cost is the faulting in of fresh pages (about half a millisecond a megabyte here),
/// on the thread drawing the frame. For the first frame's big art, blocks of the same sizes are taken
/// from the heap at once and faulted in by a helper thread while the art is rasterised; just before a
/// texture is made, the block that fits it is given back, and the heap hands those pages, already in,
/// to the texture. Only the memory's history changes, never what is drawn.
struct SdlTextureCache::ReadyMemory {
    struct Block {
        size_t bytes = 0;
        void* memory = nullptr; // null once given back
    };
    static constexpr size_t kWorthIt = 256 * 1024; // smaller textures are not worth a block
    std::vector<Block> blocks;        // fixed before the helper starts
    std::atomic<size_t> faulted{0};   // blocks [0, faulted) are in, and the helper is done with them
    std::atomic<bool> stop{false};
    std::thread helper;

    ~ReadyMemory() {
        stop = true;
        if (helper.joinable())
            helper.join();
        for (Block& b : blocks)
            std::free(b.memory);
    }
    void Fault() {
        constexpr size_t kPage = 4096;
        for (size_t i = 0; i < blocks.size() && !stop; ++i) {
            auto* bytes = static_cast<volatile unsigned char*>(blocks[i].memory);
            for (size_t at = 0; at < blocks[i].bytes; at += kPage)
                bytes[at] = 0;
            faulted.store(i + 1, std::memory_order_release);
        }
    }
    /// Gives back the smallest faulted block of at least `bytes`, if there is one; true when none is left.
    bool Release(size_t bytes) {
        const size_t done = faulted.load(std::memory_order_acquire);
        Block* best = nullptr;
        for (size_t i = 0; i < done; ++i)
            if (blocks[i].memory && blocks[i].bytes >= bytes && (!best || blocks[i].bytes < best->bytes))
                best = &blocks[i];
        if (best) {
            std::free(best->memory);
            best->memory = nullptr;
        }
        return std::none_of(blocks.begin(), blocks.end(), [](const Block& b) { return b.memory != nullptr; });
    }
};

SdlTextureCache::SdlTextureCache(SDL_Renderer* renderer, ResourceStore& resources, Logger& log)
    : renderer_(renderer), resources_(resources), log_(log) {
    SDL_RendererInfo info{};
    software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Destroying textures needs their renderer, so the renderer must outlive this cache.
SdlTextureCache::~SdlTextureCache() {
    Invalidate();
}

void SdlTextureCache::PrepareMemory(std::vector<size_t> sizes) {
#if defined(__GLIBC__)
    // glibc serves a block given back to it to the next allocation it fits.
    constexpr size_t kSpare = 4096; // SDL asks for a little more than the pixels
    if (!software_ || ready_)
        return;
    auto ready = std::make_unique<ReadyMemory>();
    std::sort(sizes.begin(), sizes.end(), std::greater<>());
    for (size_t bytes : sizes) {
        if (bytes < ReadyMemory::kWorthIt)
            break;
        void* memory = std::malloc(bytes + kSpare);
        if (!memory)
            break;
        ready->blocks.push_back({bytes + kSpare, memory});
    }
    if (ready->blocks.empty())
        return;
    try {
        ready->helper = std::thread([r = ready.get()] { r->Fault(); });
    } catch (const std::system_error&) {
        return; // no thread to be had: the blocks go back as they are
    }
    ready_ = std::move(ready);
#else
    (void)sizes;
#endif
}

void SdlTextureCache::Invalidate() {
    ready_.reset();
    // What each name resolved to stays, so a missing sprite warns only once.
    for (auto& [name, entry] : sprites_) {
        for (Sprite& s : entry.scaled)
            if (s.texture)
                SDL_DestroyTexture(s.texture), s.texture = nullptr;
        if (entry.native.texture)
            SDL_DestroyTexture(entry.native.texture), entry.native.texture = nullptr;
    }
    for (auto& [key, entry] : images_)
        if (entry.texture)
            SDL_DestroyTexture(entry.texture);
    images_.clear();
    opaque_.clear();
    if (disc_)
        SDL_DestroyTexture(disc_), disc_ = nullptr;
}

SDL_Texture* SdlTextureCache::Upload(const Image& image) {
    if (image.empty())
        return nullptr;
    if (ready_ && image.bytes().size() >= ReadyMemory::kWorthIt && ready_->Release(image.bytes().size()))
        ready_.reset();
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       image.width(), image.height());
    if (!t) {
        log_.Write(LogLevel::WARNING, std::string("Texture upload failed: ") + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, image.bytes().data(), image.width() * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    const auto& bytes = image.bytes();
    // Sixteen pixels at a time, two to a word, against a mask of their alpha bytes made from bytes too,
    // so it holds whatever the machine's byte order; the words of a run are and-ed with no branch.
    constexpr unsigned char kAlphaBytes[8] = {0, 0, 0, 255, 0, 0, 0, 255};
    uint64_t alpha;
    std::memcpy(&alpha, kAlphaBytes, 8);
    bool opaque = true;
    size_t i = 0;
    for (; i + 64 <= bytes.size() && opaque; i += 64) {
        uint64_t words[8], all = ~uint64_t(0);
        std::memcpy(words, bytes.data() + i, 64);
        for (uint64_t w : words)
            all &= w;
        opaque = (all & alpha) == alpha;
    }
    for (i += 3; i < bytes.size() && opaque; i += 4) opaque = bytes[i] == 255;
    if (opaque) {
        opaque_.insert(t);
        // Opaque art is backdrops (sky, earth): smooth gradients that look the same scaled the cheap
        // way, and the software renderer's smooth scaling of a full screen costs several milliseconds.
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    }
    return t;
}

// The entry is inserted before loading so Load can fill it in place. Elements of an unordered_map
// do not move on a rehash, and nothing erases from sprites_, so the reference stays good.
SdlTextureCache::Entry& SdlTextureCache::Resolve(const std::string& name) {
    auto it = sprites_.find(name);
    if (it == sprites_.end()) {
        it = sprites_.emplace(name, Entry{}).first;
        Load(name, it->second);
    } else if (it->second.kind != Entry::Kind::RECIPE && !it->second.native.texture) {
        // A recipe never has a native texture, so a null one there is normal. For the other kinds
        // it means the texture was lost or never made.
        Load(name, it->second);
    }
    return it->second;
}

// Tries a recipe, then a PNG, then settles for a placeholder. The kind recorded here steers a
// later reload: a PNG is read from disk again, while a missing sprite goes straight to a new
// placeholder.
void SdlTextureCache::Load(const std::string& name, Entry& entry) {
    // Runs on first use, and again for a PNG or placeholder whose texture was lost.
    const bool first = !entry.loaded;
    entry.loaded = true;
    bool warned = false;
    if (first) {
        if (auto text = resources_.LoadText("art/" + name)) {
            try {
                // Parse throws before SetRecipe runs, so a broken recipe leaves nothing behind in
                // the entry and the PNG search below can still fill it.
                SetRecipe(entry, std::make_unique<SpriteRecipe>(SpriteRecipe::Parse(*text, name)), *text);
                return;
            } catch (const std::exception& e) {
                log_.Write(LogLevel::WARNING, std::string("Sprite '") + name + "' is broken (" + e.what() +
                                                  "): drawing a placeholder");
                warned = true;
            }
        }
    }
    if (first || entry.kind == Entry::Kind::PNG) {
        const std::string base = resources_.assetsDir() + "/" + name;
        for (const std::string& path : {base, base + ".png"}) {
            // For "bg" the bare path is skipped and "bg.png" is tried; for "bg.png" the bare path
            // is tried first.
            if (path.size() < 4 || path.compare(path.size() - 4, 4, ".png") != 0)
                continue;
            SDL_Surface* loaded = IMG_Load(path.c_str());
            if (!loaded)
                continue;
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
            if (!rgba)
                continue;
            SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, rgba);
            const int w = rgba->w, h = rgba->h;
            SDL_FreeSurface(rgba);
            if (!t)
                continue;
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
            // A PNG carries no placement of its own, so it gets 100 pixels per unit and a centred
            // pivot: 200 pixels wide is 2 world units.
            entry.native = {t, w, h, 100, {0.5f, 0.5f}, false};
            entry.kind = Entry::Kind::PNG;
            return;
        }
    }
    if (first && !warned)
        log_.Write(LogLevel::WARNING, "Sprite '" + name + "' not found: drawing a placeholder");
    entry.kind = Entry::Kind::MISSING;
    const Image placeholder = MakePlaceholder(64, 64);
    entry.native = {Upload(placeholder), placeholder.width(), placeholder.height(), 100, {0.5f, 0.5f}, true};
}

void SdlTextureCache::SetRecipe(Entry& entry, std::unique_ptr<SpriteRecipe> recipe, std::string text) {
    // Holds only size and placement, enough for Describe; Get puts the textures in the scaled
    // slots. The fields must be read before the next line moves the recipe away.
    entry.native = {nullptr, recipe->width, recipe->height, recipe->pixelsPerUnit, recipe->pivot, false};
    entry.recipe = std::move(recipe);
    entry.recipeText = std::move(text);
    entry.kind = Entry::Kind::RECIPE;
}

const SpriteRecipe* SdlTextureCache::QuietRecipe(const std::string& name) {
    if (auto it = sprites_.find(name); it != sprites_.end())
        return it->second.kind == Entry::Kind::RECIPE ? it->second.recipe.get() : nullptr;
    auto text = resources_.LoadText("art/" + name);
    if (!text)
        return nullptr;
    std::unique_ptr<SpriteRecipe> recipe;
    try {
        recipe = std::make_unique<SpriteRecipe>(SpriteRecipe::Parse(*text, name));
    } catch (const std::exception&) {
        // Swallowed on purpose: the name stays unresolved, so Load parses it again on first use
        // and logs the error.
        return nullptr;
    }
    // The entry is created only after the recipe has parsed; creating it earlier would make this
    // name look resolved to the lookup above.
    Entry& entry = sprites_[name];
    entry.loaded = true;
    SetRecipe(entry, std::move(recipe), std::move(*text));
    return entry.recipe.get();
}

namespace {

/// Each UI image and named raw image the UI would draw, with its scale, as the renderer works it out.
struct UiArt : UiVisitor {
    // Both references are kept, so the list and the function object must outlive the visitor.
    // Passing a lambda directly would bind to a temporary.
    UiArt(std::vector<std::pair<std::string, float>>& out,
          const std::function<const SpriteRecipe*(const std::string&)>& recipeOf)
        : out_(out), recipeOf_(recipeOf) {}
    void Visit(const UiNode& node, UiGraphic& graphic) override {
        if (graphic.drawColor().a * node.alpha <= 0.002f)
            return;
        const UiRect rect = node.frame.rect();
        std::string name;
        float width = rect.width;
        if (auto* image = dynamic_cast<UiImage*>(&graphic)) {
            name = image->sprite();
            if (name.empty())
                return;
            const SpriteRecipe* recipe = recipeOf_(name);
            if (!recipe)
                return;
            width = FittedRect(rect, image->preserveAspect(), recipe->width, recipe->height).width;
            // A fitted width of 256 for a recipe 128 wide, under a screen scale of 1.5, asks for
            // scale 3, which ScaleIndex turns into the raster at 4.
            out_.emplace_back(name, width * LinearScale(node.toScreen) / float(std::max(recipe->width, 1)));
        } else if (auto* raw = dynamic_cast<UiRawImage*>(&graphic)) {
            if (raw->image() || raw->texture().empty())
                return;
            const SpriteRecipe* recipe = recipeOf_(raw->texture());
            if (!recipe)
                return;
            out_.emplace_back(raw->texture(), width * LinearScale(node.toScreen) / float(std::max(recipe->width, 1)));
        }
    }
    std::vector<std::pair<std::string, float>>& out_;
    const std::function<const SpriteRecipe*(const std::string&)>& recipeOf_;
};

} // namespace

void SdlTextureCache::Prefetch(Engine& engine) {
    // Only time is at stake: whatever goes wrong here, each Get makes its own as it always did.
    try {
        PrefetchOrThrow(engine);
    } catch (const std::exception&) {
    }
}

void SdlTextureCache::PrefetchOrThrow(Engine& engine) {
    std::vector<std::pair<std::string, float>> wanted; // name and scale, as Get will be asked
    const std::function<const SpriteRecipe*(const std::string&)> recipeOf = [this](const std::string& name) {
        return QuietRecipe(name);
    };
    if (const Camera* camera = Camera::main()) {
        const Affine2 worldToScreen = camera->WorldToScreen(engine.screenWidth(), engine.screenHeight());
        SceneManager& scenes = engine.scenes();
        for (Scene* scene : {&scenes.activeScene(), &scenes.persistentScene()})
            for (const auto& holder : scene->objects()) {
                const SceneObject& o = *holder;
                if (o.isDestroyed() || !o.activeInHierarchy())
                    continue;
                for (const auto& c : o.components()) {
                    const auto* s = dynamic_cast<const SpriteRenderer*>(c.get());
                    if (!s || s->isDestroyed() || !s->enabled() || s->sprite().empty() || s->color().a <= 0)
                        continue;
                    if (const SpriteRecipe* recipe = recipeOf(s->sprite()))
                        wanted.emplace_back(s->sprite(), LinearScale(worldToScreen * s->transform().worldAffine()) /
                                                             std::max(recipe->pixelsPerUnit, 1e-3f));
                }
            }
    }
    UiArt ui(wanted, recipeOf);
    engine.ui().Traverse(ui);

    std::vector<RasterCache::Wanted> jobs;
    std::vector<size_t> bytes; // of each texture to come
    std::set<std::pair<std::string, int>> asked; // a scene repeats its pieces: ground tiles, die strips
    for (const auto& [name, scale] : wanted) {
        const Entry& entry = sprites_.at(name);
        const int index = ScaleIndex(scale);
        if (entry.scaled[size_t(index)].texture || !asked.emplace(name, index).second)
            continue;
        const float s = ScaleOf(index);
        const auto [w, h] = RasterSize(*entry.recipe, s);
        bytes.push_back(size_t(w) * size_t(h) * 4);
        jobs.push_back({name, entry.recipeText, s, [recipe = *entry.recipe, s] { return Rasterize(recipe, s); }});
    }
    PrepareMemory(std::move(bytes));
    if (!jobs.empty())
        resources_.rasters().Prefetch(std::move(jobs));
}

const SdlTextureCache::Sprite& SdlTextureCache::Describe(const std::string& name) {
    return Resolve(name).native;
}

const SdlTextureCache::Sprite& SdlTextureCache::Get(const std::string& name, float scale) {
    Entry& entry = Resolve(name);
    if (entry.kind != Entry::Kind::RECIPE)
        return entry.native;
    const int index = ScaleIndex(scale);
    Sprite& slot = entry.scaled[size_t(index)];
    if (slot.texture)
        return slot;
    const float s = ScaleOf(index);
    try {
        const std::shared_ptr<const Image> raster = resources_.rasters().Get(
            name, entry.recipeText, s, [&entry, s] { return Rasterize(*entry.recipe, s); });
        const Image& image = *raster;
        // Density follows the raster's real width, so the world size holds: a recipe 100 wide at
        // 100 per unit, rasterised 200 wide, gets 200 per unit and still spans 1 unit.
        slot = {Upload(image),
                image.width(),
                image.height(),
                entry.recipe->pixelsPerUnit * float(image.width()) / float(std::max(entry.recipe->width, 1)),
                entry.recipe->pivot,
                false};
    } catch (const std::exception& e) {
        // Too large a scale for this recipe: fall back to its native size.
        if (index == 3) {
            log_.Write(LogLevel::WARNING, std::string("Sprite '") + name + "' cannot be drawn: " + e.what());
            return entry.native;
        }
        // Scale 1 is slot 3, whose own failure returns above, so this recurses once at most.
        return Get(name, 1);
    }
    return slot;
}

// Keyed by address, which a new image may reuse, hence the check on the weak pointer. The cache
// owns the texture; it lasts until the version changes, the image goes and Sweep runs, or
// Invalidate.
SDL_Texture* SdlTextureCache::ForImage(const std::shared_ptr<const Image>& image, uint64_t version) {
    if (!image)
        return nullptr;
    ImageEntry& entry = images_[image.get()];
    // A new image at a freed one's address, or new pixels: upload again.
    if (entry.texture && (entry.image.lock() != image || entry.version != version)) {
        SDL_DestroyTexture(entry.texture);
        entry.texture = nullptr;
    }
    if (!entry.texture) {
        entry.texture = Upload(*image);
        entry.image = image;
        entry.version = version;
    }
    return entry.texture;
}

void SdlTextureCache::Sweep() {
    ready_.reset(); // the first frame's textures are made by now
    for (auto it = images_.begin(); it != images_.end();) {
        if (it->second.image.expired()) {
            if (it->second.texture)
                SDL_DestroyTexture(it->second.texture);
            it = images_.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_Texture* SdlTextureCache::Disc() {
    if (disc_)
        return disc_;
    constexpr int n = 64;
    Image disc(n, n);
    const float r = n * 0.5f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Measured from the pixel's centre, hence the half.
            const float d = std::hypot(float(x) + 0.5f - r, float(y) + 0.5f - r);
            const float a = std::clamp(r - d, 0.0f, 1.0f); // one pixel of anti-aliasing at the rim
            // White even where transparent, so linear filtering brings no dark fringe to the rim.
            disc.Set(x, y, {255, 255, 255, uint8_t(std::lround(a * 255))});
        }
    disc_ = Upload(disc);
    return disc_;
}

} // namespace engine
