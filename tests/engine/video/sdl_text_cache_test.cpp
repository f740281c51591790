// SPDX-License-Identifier: MIT
// Text labels: what Measure reports is what Get makes, a label's picture does not depend on which sizes
// were rendered before it (every size shares one font face), and labels rendered ahead on helper threads
// are the ones made without.
#include "engine/video/sdl_text_cache.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/logger.h"

using engine::Logger;
using engine::SdlTextCache;

namespace {

struct Case {
    const char* text;
    int size;
    bool bold;
    int wrap;
    int align;
};

// Wrapped into several lines, a word wider than its wrap, breaks at '\n', each alignment and weight.
const Case kCases[] = {
    {"LEVEL", 60, true, 690, 1},
    {"HOLD TO WIND UP AND LET GO", 48, true, 300, 1},
    {"UNBREAKABLEWORD", 40, false, 120, 0},
    {"first line\nsecond, longer line", 30, false, 0, 2},
    {"0/30 KICKS", 33, true, 480, 0},
};
// One line, measured from the font alone: unwrapped, and inside a wrap in each alignment (a centred or
// right-aligned one is as wide as its wrap); a word that just fills its wrap is rendered to tell.
const Case kOneLine[] = {
    {"12", 44, true, 0, 1},      {" 3 TRIES! ", 31, false, 0, 0}, {"TRY AGAIN", 36, false, 400, 2},
    {"TRY AGAIN", 36, true, 400, 0}, {"Ag jy", 9, false, 200, 1},   {"W", 70, true, 68, 1},
};

class SdlTextCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1200, 600, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr);
    }
    void TearDown() override {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }

    std::unique_ptr<SdlTextCache> NewCache() { return std::make_unique<SdlTextCache>(renderer_, log_); }

    /// The label's pixels as copied one to one, unblended, onto a cleared frame.
    std::vector<uint32_t> Pixels(const SdlTextCache::Label& label) {
        EXPECT_NE(label.texture, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        SDL_SetTextureBlendMode(label.texture, SDL_BLENDMODE_NONE);
        const SDL_Rect at{0, 0, label.width, label.height};
        SDL_RenderCopy(renderer_, label.texture, nullptr, &at);
        SDL_SetTextureBlendMode(label.texture, SDL_BLENDMODE_BLEND);
        SDL_RenderFlush(renderer_);
        std::vector<uint32_t> out;
        for (int y = 0; y < label.height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) +
                                                                size_t(y) * size_t(surface_->pitch));
            out.insert(out.end(), row, row + label.width);
        }
        return out;
    }

    Logger log_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

TEST_F(SdlTextCacheTest, MeasureReportsWhatGetMakes) {
    std::vector<Case> cases(std::begin(kCases), std::end(kCases));
    cases.insert(cases.end(), std::begin(kOneLine), std::end(kOneLine));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto measuredFirst = NewCache();
        const SdlTextCache::Extent e = measuredFirst->Measure(c.text, c.size, c.bold, c.wrap, c.align);
        // Measured again (from its own record), then made from the picture the measure kept.
        const SdlTextCache::Extent again = measuredFirst->Measure(c.text, c.size, c.bold, c.wrap, c.align);
        const SdlTextCache::Label& fromSpare = measuredFirst->Get(c.text, c.size, c.bold, c.wrap, c.align);

        auto plain = NewCache();
        const SdlTextCache::Label& made = plain->Get(c.text, c.size, c.bold, c.wrap, c.align);
        ASSERT_NE(made.texture, nullptr);
        EXPECT_TRUE(e.drawn);
        EXPECT_EQ(e.width, made.width);
        EXPECT_EQ(e.height, made.height);
        EXPECT_EQ(e.lines, made.lines);
        EXPECT_EQ(e.lineSkip, made.lineSkip);
        EXPECT_EQ(again.width, e.width);
        EXPECT_EQ(again.lines, e.lines);
        EXPECT_EQ(fromSpare.width, made.width);
        EXPECT_EQ(fromSpare.height, made.height);
        EXPECT_EQ(fromSpare.inkX, made.inkX);
        EXPECT_EQ(fromSpare.inkWidth, made.inkWidth);
        EXPECT_EQ(fromSpare.inkY, made.inkY);
        EXPECT_EQ(fromSpare.inkHeight, made.inkHeight);
        EXPECT_EQ(Pixels(fromSpare), Pixels(made));
        // A label already made is measured from itself.
        const SdlTextCache::Extent ofMade = plain->Measure(c.text, c.size, c.bold, c.wrap, c.align);
        EXPECT_TRUE(ofMade.drawn);
        EXPECT_EQ(ofMade.width, made.width);
        EXPECT_EQ(ofMade.lines, made.lines);
    }
    // The multi-line cases really are several lines, and the long word widened its wrap.
    auto cache = NewCache();
    EXPECT_GT(cache->Measure(kCases[1].text, kCases[1].size, true, kCases[1].wrap, 1).lines, 1);
    EXPECT_EQ(cache->Measure(kCases[3].text, kCases[3].size, false, 0, 2).lines, 2);
    EXPECT_GT(cache->Measure(kCases[2].text, kCases[2].size, false, kCases[2].wrap, 0).width, kCases[2].wrap);
    EXPECT_FALSE(cache->Measure("", 30, false, 0, 0).drawn);
}

TEST_F(SdlTextCacheTest, PicturesDoNotDependOnTheSizesMadeBefore) {
    // One cache makes every case after a run of other sizes of the same weight, as a shrinking label
    // and the labels around it do; each picture must be the one a cache that made nothing else gives.
    auto busy = NewCache();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        for (int size : {c.size + 17, c.size / 2 + 1, c.size + 1})
            busy->Measure(c.text, size, c.bold, c.wrap, c.align);
        busy->Get("other words", c.size + 5, c.bold, 0, 0);
        busy->Get("other words", c.size + 5, !c.bold, 0, 0);
        const SdlTextCache::Label& after = busy->Get(c.text, c.size, c.bold, c.wrap, c.align);

        auto alone = NewCache();
        const SdlTextCache::Label& fresh = alone->Get(c.text, c.size, c.bold, c.wrap, c.align);
        ASSERT_EQ(after.width, fresh.width);
        ASSERT_EQ(after.height, fresh.height);
        EXPECT_EQ(after.lineSkip, fresh.lineSkip);
        EXPECT_EQ(Pixels(after), Pixels(fresh));
    }
}

TEST_F(SdlTextCacheTest, PrefetchedLabelsAreTheOnesMadeHere) {
    // Narrow enough that every case shrinks, some by several sizes.
    const SdlTextCache::Fit fit{12, 150, 80};
    auto plain = NewCache(), ahead = NewCache();
    std::vector<SdlTextCache::Wanted> wanted;
    for (const Case& c : kCases)
        wanted.push_back({c.text, c.size, c.wrap, c.align, c.bold, fit});
    wanted.push_back({"LEVEL", 50, 0, 1, true, std::nullopt}); // one that does not shrink
    wanted.push_back({"never asked for", 30, 0, 0, false, std::nullopt});
    ahead->Prefetch(wanted);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        auto settle = [&](SdlTextCache& cache) {
            return SdlTextCache::Shrink(c.size, fit, [&](int px) { return cache.Measure(c.text, px, c.bold, c.wrap, c.align); });
        };
        const int px = settle(*plain);
        EXPECT_LT(px, c.size);
        EXPECT_EQ(settle(*ahead), px);
        const SdlTextCache::Label& made = plain->Get(c.text, px, c.bold, c.wrap, c.align);
        const SdlTextCache::Label& taken = ahead->Get(c.text, px, c.bold, c.wrap, c.align);
        ASSERT_EQ(taken.width, made.width);
        ASSERT_EQ(taken.height, made.height);
        EXPECT_EQ(taken.lines, made.lines);
        EXPECT_EQ(taken.inkWidth, made.inkWidth);
        EXPECT_EQ(Pixels(taken), Pixels(made));
    }
    EXPECT_EQ(Pixels(ahead->Get("LEVEL", 50, true, 0, 1)), Pixels(plain->Get("LEVEL", 50, true, 0, 1)));
    EXPECT_EQ(ahead->renderedHere(), 0); // every size tried and every picture came from the helpers
    EXPECT_GT(plain->renderedHere(), long(std::size(kCases)));
    // A size the helpers never tried is made here, the same as ever.
    EXPECT_EQ(Pixels(ahead->Get(kCases[0].text, 17, true, 690, 1)), Pixels(plain->Get(kCases[0].text, 17, true, 690, 1)));
    // What nobody took goes with the frame; a later batch starts afresh.
    ahead->EndFrame();
    ahead->Prefetch({{"again", 40, 0, 0, false, std::nullopt}});
    EXPECT_EQ(Pixels(ahead->Get("again", 40, false, 0, 0)), Pixels(plain->Get("again", 40, false, 0, 0)));
}

} // namespace

TEST_F(SdlTextCacheTest, LabelsShownAgainAfterAPauseAreNotRenderedAgain) {
    // A try's label comes back a few seconds later: within the budget it is the one made before.
    auto cache = NewCache();
    const SdlTextCache::Label& first = cache->Get("TRIES 1", 48, true, 690, 1);
    const std::vector<uint32_t> pixels = Pixels(first);
    cache->Get("TRIES 2", 48, true, 690, 1);
    const long rendered = cache->renderedHere();
    for (uint64_t i = 0; i < 3 * SdlTextCache::kKeepFrames; ++i) {
        cache->Get("TRIES 2", 48, true, 690, 1); // the label in use meanwhile
        cache->EndFrame();
    }
    const SdlTextCache::Label& again = cache->Get("TRIES 1", 48, true, 690, 1);
    EXPECT_EQ(cache->renderedHere(), rendered);
    EXPECT_EQ(Pixels(again), pixels);
}
