// SPDX-License-Identifier: MIT
// Backend only (used by the SDL text cache): the size SDL_ttf gives a line of text, worked out the way it
// works it out, without the allocations its own measure makes on every call. SDL_ttf shapes each text
// with a harfbuzz buffer made for the call and reloads every glyph after a change of size; here the text
// is shaped into one kept buffer by faces of our own, and each glyph's box at each size is loaded once
// and kept. Once a style's texts and sizes have been seen, measuring a new text allocates nothing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class LineMeasure {
public:
    /// What SDL_ttf gives one line of text, and the font's own heights at that size.
    struct Line {
        int width = 0, height = 0;
        int fontHeight = 0, lineSkip = 0;
    };

    /// Opens the two weights' font files; without them (or without harfbuzz) nothing is measured here.
    LineMeasure(const char* regularFile, const char* boldFile);
    ~LineMeasure();
    LineMeasure(const LineMeasure&) = delete;
    LineMeasure& operator=(const LineMeasure&) = delete;

    bool ready() const { return ready_; }
    /// TTF_SizeUTF8's width and height for `text` (up to its first NUL; breaks are not lines here) at
    /// `pixelSize` (1..512), with TTF_FontHeight and TTF_FontLineSkip; false when it cannot tell (no
    /// face, a glyph that does not load), for SDL_ttf to measure instead.
    bool Measure(std::string_view text, int pixelSize, bool bold, Line& line);

private:
    /// A glyph's box at one size, as SDL_ttf keeps it: left and top bearings and the bitmap's size.
    struct Box {
        uint32_t glyph = 0; // the glyph's index + 1; 0 for a free slot
        int left = 0, top = 0, width = 0, rows = 0;
    };
    /// One size of one face: the font's heights and the boxes of the glyphs measured at it.
    struct SizeTable {
        int ascent = 0, height = 0, lineSkip = 0;
        std::vector<Box> boxes; // open addressing; its size is a power of two, at most half full
        size_t used = 0;
    };
    struct Face;
    static constexpr int kLargest = 512;

    SizeTable* TableFor(Face& face, int pixelSize);
    const Box* BoxOf(Face& face, SizeTable& table, uint32_t glyph);

    bool ready_ = false;
    struct Shared;
    std::unique_ptr<Shared> shared_;
    std::unique_ptr<Face> faces_[2];
};

} // namespace engine
