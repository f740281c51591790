// SPDX-License-Identifier: MIT
// Depends on FreeType and harfbuzz, the libraries SDL_ttf itself measures with. Where SDL_ttf is built
// without harfbuzz (the browser) it lays lines out another way, and nothing is measured here.
#include "engine/video/line_measure.h"

#include <algorithm>
#include <cstring>

#if TB_HAVE_SHAPING
#include <ft2build.h>
#include <freetype/freetype.h>
#include <hb-ft.h>
#include <hb.h>
#endif

namespace engine {

#if TB_HAVE_SHAPING

namespace {

// SDL_ttf's conversions from 26.6 fixed point.
int Floor26(int v) {
    return (v & -64) / 64;
}
int Ceil26(long v) {
    return int(((v + 63) & -64) / 64);
}

} // namespace

struct LineMeasure::Shared {
    FT_Library library = nullptr;
    hb_buffer_t* buffer = nullptr; // kept: its room serves every text after the longest so far
};

struct LineMeasure::Face {
    FT_Face face = nullptr;
    hb_font_t* font = nullptr;
    int size = 0;
    std::array<std::unique_ptr<SizeTable>, kLargest + 1> tables;
};

LineMeasure::LineMeasure(const char* regularFile, const char* boldFile) : shared_(std::make_unique<Shared>()) {
    if (FT_Init_FreeType(&shared_->library) != 0) {
        shared_->library = nullptr;
        return;
    }
    shared_->buffer = hb_buffer_create();
    if (!hb_buffer_allocation_successful(shared_->buffer))
        return;
    const char* files[2] = {regularFile, boldFile};
    for (int i = 0; i < 2; ++i) {
        auto face = std::make_unique<Face>();
        if (FT_New_Face(shared_->library, files[i], 0, &face->face) != 0) {
            face->face = nullptr;
            return;
        }
        // As SDL_ttf opens a face: its Unicode map, and harfbuzz told to load glyphs hinted as they are
        // drawn, so advances and pictures agree.
        if (!face->face->charmap)
            FT_Select_Charmap(face->face, FT_ENCODING_UNICODE);
        if (!FT_IS_SCALABLE(face->face))
            return; // a bitmap font picks fixed sizes its own way
        face->font = hb_ft_font_create(face->face, nullptr);
        hb_ft_font_set_load_flags(face->font, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL);
        faces_[i] = std::move(face);
    }
    ready_ = true;
}

LineMeasure::~LineMeasure() {
    for (auto& face : faces_)
        if (face) {
            if (face->font)
                hb_font_destroy(face->font);
            if (face->face)
                FT_Done_Face(face->face);
        }
    if (shared_->buffer)
        hb_buffer_destroy(shared_->buffer);
    if (shared_->library)
        FT_Done_FreeType(shared_->library);
}

LineMeasure::SizeTable* LineMeasure::TableFor(Face& face, int pixelSize) {
    if (face.size != pixelSize) {
        // SDL_ttf sizes a face at 72 dpi, so points are pixels.
        if (FT_Set_Char_Size(face.face, 0, FT_F26Dot6(pixelSize) * 64, 0, 0) != 0) {
            face.size = 0;
            return nullptr;
        }
        hb_ft_font_changed(face.font);
        face.size = pixelSize;
    }
    std::unique_ptr<SizeTable>& table = face.tables[size_t(pixelSize)];
    if (!table) {
        table = std::make_unique<SizeTable>();
        const FT_Fixed scale = face.face->size->metrics.y_scale;
        table->ascent = Ceil26(FT_MulFix(face.face->ascender, scale));
        table->height = Ceil26(FT_MulFix(face.face->ascender - face.face->descender, scale));
        table->lineSkip = Ceil26(FT_MulFix(face.face->height, scale));
        table->boxes.resize(64);
    }
    return table.get();
}

const LineMeasure::Box* LineMeasure::BoxOf(Face& face, SizeTable& table, uint32_t glyph) {
    const uint32_t key = glyph + 1;
    size_t mask = table.boxes.size() - 1;
    size_t at = (size_t(key) * 2654435761u) & mask;
    for (; table.boxes[at].glyph != 0; at = (at + 1) & mask)
        if (table.boxes[at].glyph == key)
            return &table.boxes[at];
    // Loaded as SDL_ttf loads a glyph for its metrics (the face is at this table's size).
    if (FT_Load_Glyph(face.face, glyph, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0)
        return nullptr;
    const FT_GlyphSlot slot = face.face->glyph;
    Box box{key, slot->bitmap_left, slot->bitmap_top, int(slot->bitmap.width), int(slot->bitmap.rows)};
    if (box.left == 0 && box.top == 0 && box.width == 0 && box.rows == 0) {
        const FT_Glyph_Metrics& m = slot->metrics;
        const int minx = int((m.horiBearingX & -64) / 64), maxx = Ceil26(m.horiBearingX + m.width);
        const int maxy = int((m.horiBearingY & -64) / 64), miny = maxy - Ceil26(m.height);
        box.left = minx, box.top = maxy, box.rows = maxy - miny, box.width = maxx - minx;
    }
    if (2 * (table.used + 1) > table.boxes.size()) {
        std::vector<Box> old(table.boxes.size() * 2);
        old.swap(table.boxes);
        mask = table.boxes.size() - 1;
        for (const Box& b : old)
            if (b.glyph != 0) {
                size_t to = (size_t(b.glyph) * 2654435761u) & mask;
                while (table.boxes[to].glyph != 0)
                    to = (to + 1) & mask;
                table.boxes[to] = b;
            }
        at = (size_t(key) * 2654435761u) & mask;
        while (table.boxes[at].glyph != 0)
            at = (at + 1) & mask;
    }
    table.boxes[at] = box;
    ++table.used;
    return &table.boxes[at];
}

bool LineMeasure::Measure(std::string_view text, int pixelSize, bool bold, Line& line) {
    line = {};
    if (!ready_ || pixelSize < 1 || pixelSize > kLargest)
        return false;
    Face& face = *faces_[bold ? 1 : 0];
    SizeTable* table = TableFor(face, pixelSize);
    if (!table)
        return false;
    // SDL_ttf reads the text as a C string.
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos)
        text = text.substr(0, nul);
    hb_buffer_t* buffer = shared_->buffer;
    hb_buffer_clear_contents(buffer);
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, HB_SCRIPT_UNKNOWN);
    hb_buffer_add_utf8(buffer, text.data(), int(text.size()), 0, int(text.size()));
    hb_shape(face.font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    // SDL_ttf's bounds of a line: each glyph's box at its pen position, and the pen's end.
    int x = 0, y = 0, minx = 0, maxx = 0, miny = 0, maxy = table->height;
    for (unsigned g = 0; g < count; ++g) {
        // The glyphs' positions come before their boxes load: loading moves the face's glyph slot only.
        const int posX = x + pos[g].x_offset, posY = y + table->ascent * 64 - pos[g].y_offset;
        x += pos[g].x_advance;
        y += pos[g].y_advance;
        const Box* box = BoxOf(face, *table, info[g].codepoint);
        if (!box)
            return false;
        const int left = Floor26(posX) + box->left, top = Floor26(posY) - box->top;
        minx = std::min(minx, left);
        maxx = std::max(maxx, left + box->width);
        miny = std::min(miny, top);
        maxy = std::max(maxy, top + box->rows);
    }
    maxx = std::max(maxx, Floor26(x));
    line.width = maxx - minx;
    line.height = maxy - miny;
    line.fontHeight = table->height;
    line.lineSkip = table->lineSkip;
    return true;
}

#else

struct LineMeasure::Shared {};
struct LineMeasure::Face {};

LineMeasure::LineMeasure(const char*, const char*) {}
LineMeasure::~LineMeasure() = default;

bool LineMeasure::Measure(std::string_view, int, bool, Line& line) {
    line = {};
    return false;
}

#endif

} // namespace engine
