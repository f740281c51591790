// SPDX-License-Identifier: MIT
// A line measured from kept glyph boxes is what SDL_ttf measures, byte for byte: every text the game
// ships, the counts it builds, and texts that make harfbuzz do more than place one glyph per letter
// (ligatures, combining marks, kerned pairs, bad UTF-8), at sizes taken in an order that moves both
// faces up and down between measures.
#include "engine/video/line_measure.h"

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

using engine::LineMeasure;

namespace {

constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

void Collect(const nlohmann::json& v, std::set<std::string>& out) {
    if (v.is_string()) {
        // Each line alone: a label with breaks is laid out line by line by the renderer.
        std::string s = v.get<std::string>();
        for (size_t start = 0; start <= s.size();) {
            size_t end = s.find('\n', start);
            if (end == std::string::npos)
                end = s.size();
            if (end > start)
                out.insert(s.substr(start, end - start));
            start = end + 1;
        }
    } else if (v.is_structured()) {
        for (const auto& item : v)
            Collect(item, out);
    }
}

std::vector<std::string> Texts() {
    std::set<std::string> texts;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TB_ASSETS_DIR) / "content"))
        if (entry.path().extension() == ".json") {
            std::ifstream in(entry.path());
            Collect(nlohmann::json::parse(in, nullptr, false), texts);
        }
    EXPECT_GT(texts.size(), 100u); // the shipped content was found
    for (int n : {0, 1, 7, 10, 11, 19, 42, 99, 100, 101, 250, 999, 1000, 4711, 10000, 123456})
        for (const char* f : {"%d", "TRIES %d", "%d/30 KICKS", "SCORE %d", "x%d", "+%d", "%d%%", "BEST: %d", "LEVEL %d"}) {
            char text[64];
            std::snprintf(text, sizeof text, f, n);
            texts.insert(text);
        }
    for (const char* t : {" ", "  ", " 3 TRIES! ", "AVAWAY To Ty Yo LT", "fi fl ffi office", "e\xcc\x81 a\xcc\x88\xcc\x81",
                          "caf\xc3\xa9 \xe2\x98\x85 \xc3\x97 \xe2\x80\x94", "bad \xff\xfe utf8", "\xe2\x80\x8b", "|", "Ag jy"})
        texts.insert(t);
    return {texts.begin(), texts.end()};
}

TEST(LineMeasureTest, GivesWhatSdlTtfGives) {
    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* fonts[2] = {TTF_OpenFont(kRegular, 20), TTF_OpenFont(kBold, 20)};
    ASSERT_NE(fonts[0], nullptr);
    ASSERT_NE(fonts[1], nullptr);
    LineMeasure lines(kRegular, kBold);
    ASSERT_TRUE(lines.ready());
    const std::vector<std::string> texts = Texts();
    // Up, down and back to sizes seen before: glyphs kept at one size must not leak into another.
    const int sizes[] = {33, 9, 48, 12, 60, 16, 20, 1, 24, 31, 512, 32, 36, 40, 44, 33, 55, 72, 96, 130, 9, 47};
    int checked = 0;
    for (int size : sizes)
        for (int bold = 0; bold < 2; ++bold) {
            ASSERT_EQ(TTF_SetFontSize(fonts[bold], size), 0);
            for (const std::string& text : texts) {
                int w = 0, h = 0;
                const bool ttf = TTF_SizeUTF8(fonts[bold], text.c_str(), &w, &h) == 0;
                LineMeasure::Line line;
                const bool here = lines.Measure(text, size, bold != 0, line);
                if (!here)
                    continue; // left to SDL_ttf
                ASSERT_TRUE(ttf) << text;
                ASSERT_EQ(line.width, w) << text << " at " << size << (bold ? " bold" : "");
                ASSERT_EQ(line.height, h) << text << " at " << size << (bold ? " bold" : "");
                ASSERT_EQ(line.fontHeight, TTF_FontHeight(fonts[bold])) << size;
                ASSERT_EQ(line.lineSkip, TTF_FontLineSkip(fonts[bold])) << size;
                ++checked;
            }
        }
    // Every text was measured here, none left to SDL_ttf.
    EXPECT_EQ(checked, int(std::size(sizes) * 2 * texts.size()));
    LineMeasure::Line line;
    EXPECT_FALSE(lines.Measure("out of range", 0, false, line));
    EXPECT_FALSE(lines.Measure("out of range", 513, true, line));
    for (TTF_Font* f : fonts)
        TTF_CloseFont(f);
    TTF_Quit();
}

TEST(LineMeasureTest, WithoutItsFontsItMeasuresNothing) {
    LineMeasure lines("/nonexistent/font.ttf", kBold);
    EXPECT_FALSE(lines.ready());
    LineMeasure::Line line;
    EXPECT_FALSE(lines.Measure("TRIES 1", 40, true, line));
}

} // namespace
