// SPDX-License-Identifier: MIT
// Depends on SDL2_ttf and the DejaVu fonts (fonts-dejavu-core). Without a font, texts are not drawn and
// one warning says why.
#include "engine/video/sdl_text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>
#include <utility>

#include "engine/core/logger.h"
#include "engine/resources/helper_threads.h"
#include "engine/video/line_measure.h"

namespace engine {

namespace {

constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

/// FreeType shares one library among all faces: faces may be used on several threads at once, one
/// thread each, but opening and closing them must not overlap.
std::mutex& FaceLock() {
    static std::mutex lock;
    return lock;
}

} // namespace

/// Labels rendered ahead on helper threads. A job's result belongs to its worker until `done`, then to
/// the Measure or Get that takes it.
struct SdlTextCache::Prefetching {
    struct Job {
        Wanted wanted;
        std::vector<std::pair<Key, Extent>> measured; // each size tried, the one settled on last
        SDL_Surface* surface = nullptr;                // the picture of the size settled on
        bool done = false;
    };
    using Id = std::tuple<std::string, bool, int, int>; // text, bold, wrap, align: every size of a label
    std::vector<std::unique_ptr<Job>> jobs;
    std::map<Id, Job*> waiting; // not taken yet
    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    std::vector<std::thread> workers;

    void Work() {
        Face faces[2]; // this thread's own
        for (size_t i = next++; i < jobs.size(); i = next++) {
            Job& job = *jobs[i];
            std::vector<std::pair<Key, Extent>> measured;
            SDL_Surface* last = nullptr;
            try {
                auto measure = [&](int px) {
                    const Wanted& w = job.wanted;
                    const Key key = KeyOf(w.text, px, w.bold, w.wrap, w.align);
                    Extent e;
                    SDL_Surface* s = Render(Font(faces[w.bold ? 1 : 0], key.size, key.bold, nullptr), key, e);
                    if (last)
                        SDL_FreeSurface(last);
                    last = s;
                    measured.emplace_back(key, e);
                    return e;
                };
                const int px = job.wanted.fit ? Shrink(job.wanted.size, *job.wanted.fit, measure) : job.wanted.size;
                if (measured.empty() || measured.back().first.size != std::clamp(px, 1, 512))
                    measure(px); // settled on a size other than the last one tried
            } catch (...) {
                // Nothing is taken from it: the label is made where it is asked for, as without this.
                measured.clear();
                if (last)
                    SDL_FreeSurface(last);
                last = nullptr;
            }
            const std::lock_guard<std::mutex> lock(mutex);
            job.measured = std::move(measured);
            job.surface = last;
            job.done = true;
            finished.notify_all();
        }
        for (Face& face : faces)
            Close(face);
    }
    /// Waits for the job of `id`, if there is one, and hands it over.
    Job* Take(const Id& id) {
        return TakeWhenDone(waiting, id, mutex, finished);
    }
    ~Prefetching() {
        for (std::thread& t : workers)
            t.join();
        for (auto& job : jobs)
            if (job->surface)
                SDL_FreeSurface(job->surface);
    }
};

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, Logger& log) : renderer_(renderer), log_(log) {
    ttfReady_ = TTF_Init() == 0;
    if (ttfReady_)
        lines_ = std::make_unique<LineMeasure>(kRegular, kBold);
    measured_.reserve(2 * kKeepMeasured);
    spareMeasured_.reserve(2 * kKeepMeasured);
    for (size_t i = 0; i < kKeepMeasured; ++i) {
        auto it = measured_.emplace(0, Measured{});
        it->second.key.text.reserve(kKeptText);
        spareMeasured_.push_back(measured_.extract(it));
    }
    if (!ttfReady_)
        log_.Write(LogLevel::WARNING, std::string("Text disabled: TTF_Init failed: ") + TTF_GetError());
}

SdlTextCache::~SdlTextCache() {
    DropPrefetched(); // its threads' faces close before the library does
    Invalidate();
    for (auto& weight : faces_)
        for (Face& face : weight)
            Close(face);
    if (ttfReady_)
        TTF_Quit();
}

void SdlTextCache::Invalidate() {
    for (auto& [hash, entry] : labels_)
        Free(entry.label);
    labels_.clear();
    stale_.clear();
    DropSpares();
}

void SdlTextCache::Free(Label& label) {
    if (label.texture)
        SDL_DestroyTexture(label.texture);
    if (label.picture)
        SDL_FreeSurface(const_cast<SDL_Surface*>(label.picture));
    label.texture = nullptr;
    label.picture = nullptr;
}

void SdlTextCache::DropSpares() {
    for (Spare& spare : spares_)
        SDL_FreeSurface(spare.surface);
    spares_.clear();
    if (lastMeasured_.surface)
        SDL_FreeSurface(lastMeasured_.surface);
    lastMeasured_.surface = nullptr;
}

void SdlTextCache::DropPrefetched() {
    prefetching_.reset();
}

SdlTextCache::Key SdlTextCache::KeyOf(std::string_view text, int pixelSize, bool bold, int wrapWidth, int align) {
    return {std::string(text), std::clamp(pixelSize, 1, 512), std::max(wrapWidth, 0), align, bold};
}

TTF_Font* SdlTextCache::Font(Face& face, int pixelSize, bool bold, bool* warn) {
    if (!face.font && !face.failed) {
        {
            const std::lock_guard<std::mutex> lock(FaceLock());
            face.font = TTF_OpenFont(bold ? kBold : kRegular, pixelSize);
        }
        face.size = pixelSize;
        face.failed = !face.font;
        if (face.failed && warn)
            *warn = true;
    }
    if (face.font && face.size != pixelSize) {
        // A new size drops the glyphs of the old one; they are the same as a face opened at this size makes.
        if (TTF_SetFontSize(face.font, pixelSize) != 0) {
            face.size = 0; // tried again next time
            return nullptr;
        }
        face.size = pixelSize;
    }
    return face.font;
}

void SdlTextCache::Close(Face& face) {
    if (!face.font)
        return;
    const std::lock_guard<std::mutex> lock(FaceLock());
    TTF_CloseFont(face.font);
    face.font = nullptr;
}

SDL_Surface* SdlTextCache::Render(const Key& key, Extent& extent) {
    ++renderedHere_;
    if (!ttfReady_) {
        extent = {};
        return nullptr;
    }
    return Render(FaceFor(key), key, extent, lines_.get());
}

TTF_Font* SdlTextCache::FaceFor(const Key& key) {
    bool failed = false;
    auto& weight = faces_[key.bold ? 1 : 0];
    Face* face = nullptr;
    for (Face& f : weight)
        if (f.font && f.size == key.size)
            face = &f;
    if (!face && weight[0].failed)
        face = &weight[0]; // the file would not open: no other face is tried
    if (!face)
        for (Face& f : weight)
            if (!f.font) {
                face = &f;
                break;
            }
    if (!face)
        face = &*std::min_element(weight.begin(), weight.end(), [](const Face& a, const Face& b) { return a.used < b.used; });
    face->used = ++faceUses_;
    TTF_Font* font = Font(*face, key.size, key.bold, &failed);
    if (failed && !fontWarned_) {
        fontWarned_ = true;
        log_.Write(LogLevel::WARNING, std::string("Text disabled: cannot open ") + (key.bold ? kBold : kRegular) +
                                          ": " + TTF_GetError());
    }
    return font;
}

bool SdlTextCache::SizeOf(const Key& key, Extent& extent) {
    extent = {};
    if (!ttfReady_)
        return true;
    if (lines_->ready() && key.text.find('\n') != std::string::npos)
        return false;
    LineMeasure::Line line;
    if (!lines_->Measure(key.text, key.size, key.bold, line)) {
        TTF_Font* font = FaceFor(key);
        if (!font)
            return true;
        if (key.text.find('\n') != std::string::npos)
            return false;
        if (TTF_SizeUTF8(font, key.text.c_str(), &line.width, &line.height) != 0)
            return false;
        line.fontHeight = TTF_FontHeight(font);
        line.lineSkip = TTF_FontLineSkip(font);
    }
    const int w = line.width, h = line.height;
    if (w <= 0)
        return false; // what rendering makes of it is its own business
    if (key.wrap > 0 && w >= key.wrap)
        return false; // may break into lines
    // One line: the wrapped renderer makes a centred or right-aligned line as wide as the wrap.
    extent.drawn = true;
    extent.width = key.wrap > 0 && key.align != 0 ? key.wrap : w;
    extent.height = h;
    extent.lineSkip = std::max(1, line.lineSkip);
    extent.lines = 1 + std::max(0, int(std::lround(double(h - line.fontHeight) / extent.lineSkip)));
    return true;
}

SDL_Surface* SdlTextCache::Render(TTF_Font* font, const Key& key, Extent& extent, LineMeasure* lines) {
    extent = {};
    if (!font)
        return nullptr;
    // SDL_ttf splits a word longer than the wrap width; widen the wrap to the longest word instead,
    // so a narrow label overflows its rect rather than breaking a word apart.
    int wrap = key.wrap;
    if (wrap > 0) {
        size_t start = 0;
        std::string word;
        while (start < key.text.size()) {
            size_t end = key.text.find_first_of(" \n\t", start);
            if (end == std::string::npos)
                end = key.text.size();
            if (end > start) {
                LineMeasure::Line line;
                if (lines && lines->Measure(std::string_view(key.text).substr(start, end - start), key.size, key.bold, line)) {
                    wrap = std::max(wrap, line.width + 1);
                } else {
                    word.assign(key.text, start, end - start);
                    int w = 0, wordHeight = 0;
                    if (TTF_SizeUTF8(font, word.c_str(), &w, &wordHeight) == 0)
                        wrap = std::max(wrap, w + 1);
                }
            }
            start = end + 1;
        }
    }
    TTF_SetFontWrappedAlign(font, key.align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                  : key.align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                   : TTF_WRAPPED_ALIGN_RIGHT);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), SDL_Color{255, 255, 255, 255}, Uint32(wrap));
    if (!s)
        return nullptr;
    extent.drawn = true;
    extent.width = s->w;
    extent.height = s->h;
    extent.lineSkip = std::max(1, TTF_FontLineSkip(font));
    // SDL_ttf stacks lines a line skip apart, the last one a font height tall.
    extent.lines = 1 + std::max(0, int(std::lround(double(s->h - TTF_FontHeight(font)) / extent.lineSkip)));
    return s;
}

void SdlTextCache::FindInk(SDL_Surface* s, Label& label) {
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0)
        return;
    // Blended text is 32-bit with alpha; a glyph's pixel is one with any alpha at all.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    if (s->format->BytesPerPixel == 4 && s->format->Amask) {
        for (int y = 0; y < s->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x)
                if (row[x] & s->format->Amask) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        }
    }
    if (SDL_MUSTLOCK(s))
        SDL_UnlockSurface(s);
    if (x1 >= x0)
        label.inkX = x0, label.inkY = y0, label.inkWidth = x1 - x0 + 1, label.inkHeight = y1 - y0 + 1;
}

// Mixes the layout parameters into the text's hash one after another. Different labels may still
// collide, so Get() compares the full fields before accepting a match.
uint64_t SdlTextCache::Hash(std::string_view text, int size, bool bold, int wrap, int align) {
    uint64_t h = std::hash<std::string_view>{}(text);
    const uint64_t parts[] = {uint64_t(size), uint64_t(bold), uint64_t(uint32_t(wrap)), uint64_t(align)};
    for (uint64_t p : parts)
        h ^= p + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

void SdlTextCache::Prefetch(std::vector<Wanted> wanted) {
    if (!ttfReady_)
        return;
    DropPrefetched(); // a new batch replaces what is left of the last one
    auto p = std::make_unique<Prefetching>();
    for (Wanted& w : wanted) {
        const Key key = KeyOf(w.text, w.size, w.bold, w.wrap, w.align);
        if (key.text.empty())
            continue;
        Prefetching::Id id{key.text, key.bold, key.wrap, key.align};
        if (p->waiting.count(id))
            continue;
        auto job = std::make_unique<Prefetching::Job>();
        job->wanted = std::move(w);
        p->waiting[id] = job.get();
        p->jobs.push_back(std::move(job));
    }
    if (p->jobs.empty())
        return;
    Prefetching& batch = *p;
    prefetching_ = std::move(p);
    StartHelpers(batch.workers, batch.jobs.size(), [&batch] { batch.Work(); });
}

bool SdlTextCache::TakePrefetched(const Key& key) {
    if (!prefetching_)
        return false;
    Prefetching::Job* job = prefetching_->Take({key.text, key.bold, key.wrap, key.align});
    if (!job)
        return false;
    for (auto& [tried, extent] : job->measured) {
        const uint64_t h = Hash(tried.text, tried.size, tried.bold, tried.wrap, tried.align);
        MeasuredMap::node_type node = MeasuredNode(h, tried.text, tried.size, tried.bold, tried.wrap, tried.align);
        node.mapped().extent = extent;
        measured_.insert(std::move(node));
    }
    if (job->surface && !job->measured.empty()) {
        spares_.push_back({job->measured.back().first, job->measured.back().second, job->surface});
        job->surface = nullptr;
    }
    return true;
}

const SdlTextCache::Label& SdlTextCache::Get(std::string_view text, int pixelSize, bool bold, int wrapWidth,
                                             int align) {
    if (text.empty())
        return none_;
    pixelSize = std::clamp(pixelSize, 1, 512);
    wrapWidth = std::max(wrapWidth, 0);
    const uint64_t h = Hash(text, pixelSize, bold, wrapWidth, align);
    auto [first, last] = labels_.equal_range(h);
    for (auto it = first; it != last; ++it) {
        Entry& e = it->second;
        if (e.key.Is(text, pixelSize, bold, wrapWidth, align)) {
            e.lastUsed = frame_;
            return e.label;
        }
    }

    Entry entry{KeyOf(text, pixelSize, bold, wrapWidth, align), {}, frame_};
    TakePrefetched(entry.key);
    Extent extent;
    SDL_Surface* s = nullptr;
    auto spare = std::find_if(spares_.begin(), spares_.end(),
                              [&](const Spare& p) { return p.key.Is(text, pixelSize, bold, wrapWidth, align); });
    if (lastMeasured_.surface && lastMeasured_.key.Is(text, pixelSize, bold, wrapWidth, align)) {
        s = lastMeasured_.surface, extent = lastMeasured_.extent;
        lastMeasured_.surface = nullptr;
    } else if (spare != spares_.end()) {
        s = spare->surface, extent = spare->extent;
        spares_.erase(spare);
    } else {
        s = Render(entry.key, extent);
    }
    if (s) {
        entry.label.texture = SDL_CreateTextureFromSurface(renderer_, s);
        entry.label.width = extent.width;
        entry.label.height = extent.height;
        entry.label.lineSkip = extent.lineSkip;
        entry.label.lines = extent.lines;
        FindInk(s, entry.label);
        if (entry.label.texture)
            entry.label.picture = s;
        else
            SDL_FreeSurface(s);
        if (entry.label.texture) {
            SDL_SetTextureBlendMode(entry.label.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(entry.label.texture, SDL_ScaleModeLinear);
        }
    }
    // Stored even when rendering failed, so a bad string is not retried every frame.
    return labels_.emplace(h, std::move(entry))->second.label;
}

SdlTextCache::MeasuredMap::node_type SdlTextCache::MeasuredNode(uint64_t hash, std::string_view text, int size, bool bold,
                                                                int wrap, int align) {
    MeasuredMap::node_type node;
    if (spareMeasured_.empty()) {
        node = measured_.extract(measured_.emplace(hash, Measured{}));
    } else {
        node = std::move(spareMeasured_.back());
        spareMeasured_.pop_back();
    }
    node.key() = hash;
    Measured& m = node.mapped();
    m.key.text.assign(text); // within the room the node's text has
    m.key.size = size, m.key.wrap = wrap, m.key.align = align, m.key.bold = bold;
    m.extent = {};
    m.lastUsed = frame_;
    return node;
}

SdlTextCache::Extent SdlTextCache::Measure(std::string_view text, int pixelSize, bool bold, int wrapWidth, int align) {
    if (text.empty())
        return {};
    pixelSize = std::clamp(pixelSize, 1, 512);
    wrapWidth = std::max(wrapWidth, 0);
    const uint64_t h = Hash(text, pixelSize, bold, wrapWidth, align);
    auto [first, last] = labels_.equal_range(h);
    for (auto it = first; it != last; ++it)
        if (const Entry& e = it->second; e.key.Is(text, pixelSize, bold, wrapWidth, align)) {
            const Label& l = e.label;
            return {l.texture != nullptr, l.width, l.height, l.lines, l.lineSkip};
        }
    for (int round = 0; round < 2; ++round) {
        auto [from, to] = measured_.equal_range(h);
        for (auto it = from; it != to; ++it)
            if (Measured& m = it->second; m.key.Is(text, pixelSize, bold, wrapWidth, align)) {
                m.lastUsed = frame_;
                return m.extent;
            }
        // What the helpers were asked for comes in with every size they tried.
        if (round == 0 && !(prefetching_ && TakePrefetched(KeyOf(text, pixelSize, bold, wrapWidth, align))))
            break;
    }
    MeasuredMap::node_type node = MeasuredNode(h, text, pixelSize, bold, wrapWidth, align);
    Measured& m = node.mapped();
    // A label on one line is measured by the font alone; only one that may break into lines is rendered.
    if (!SizeOf(m.key, m.extent)) {
        SDL_Surface* s = Render(m.key, m.extent);
        // Only the last picture measured is kept: the size a shrinking label settles on is the last it tries.
        if (lastMeasured_.surface)
            SDL_FreeSurface(lastMeasured_.surface);
        lastMeasured_ = {m.key, m.extent, s};
    }
    return measured_.insert(std::move(node))->second.extent;
}

void SdlTextCache::EndFrame() {
    ++frame_;
    DropSpares();
    DropPrefetched();
    if (frame_ % 60 != 0)
        return;
    // Extents are small: a text shown again (the same tries, the same message) is not measured again.
    if (measured_.size() > kKeepMeasured) {
        for (auto it = measured_.begin(); it != measured_.end();) {
            if (frame_ - it->second.lastUsed > kKeepFrames) {
                const auto next = std::next(it);
                spareMeasured_.push_back(measured_.extract(it)); // its room serves the next new extent
                it = next;
            } else {
                ++it;
            }
        }
    }
    // Labels unused a while stay within a budget of pixels, the longest unused going first, so the
    // labels play brings back (tries, counts, messages) are not rendered anew each time.
    stale_.clear();
    size_t stalePixels = 0;
    for (auto it = labels_.begin(); it != labels_.end(); ++it)
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            stale_.push_back(it);
            stalePixels += size_t(it->second.label.width) * size_t(it->second.label.height);
        }
    if (stalePixels <= kKeepPixels)
        return;
    std::sort(stale_.begin(), stale_.end(),
              [](const auto& a, const auto& b) { return a->second.lastUsed < b->second.lastUsed; });
    for (auto it : stale_) {
        if (stalePixels <= kKeepPixels)
            break;
        stalePixels -= size_t(it->second.label.width) * size_t(it->second.label.height);
        Free(it->second.label);
        labels_.erase(it);
    }
    stale_.clear();
}

} // namespace engine
