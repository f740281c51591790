// SPDX-License-Identifier: MIT
#include "engine/video/png_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::Image;
using engine::PngFile;

namespace {

// Round-trips generated images through PngFile and checks that failed writes leave no file behind.
// The parameterized test writes a pattern, reads it back and, for opaque images, writes the same
// pixels again from packed words and compares the two files byte for byte. The failure test uses
// an empty image, missing folders, a blocked target name and a file that holds plain text. Each
// test works in its own temporary folder, made in SetUp and deleted with its contents in TearDown.
class PngFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so it needs a writable buffer; root_ takes the
        // finished name only after the call has succeeded.
        std::string tmpl = (fs::temp_directory_path() / "tb_png_XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
    }
    void TearDown() override { fs::remove_all(root_); }
    std::string root_;
};

/// Every channel varies, so a swapped or dropped channel shows.
Image Pattern(int w, int h, bool opaque) {
    Image img(w, h);
    // The casts wrap modulo 256: red at (36, 22) is 36 * 7 + 22 = 274, stored as 18. That is
    // harmless, since the result is compared with this same image.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.Set(x, y,
                    {uint8_t(x * 7 + y), uint8_t(255 - x * 3), uint8_t(y * 11),
                     opaque ? uint8_t(255) : uint8_t((x * 37 + y * 5) % 256)});
    return img;
}

// A file that cannot be opened gives an empty string, so callers first assert that the write
// succeeded.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct RoundTrip {
    const char* name;
    int w, h;
    bool opaque;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }

class PngRoundTrip : public PngFileTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(PngRoundTrip, ReadsBackTheSamePixels) {
    const RoundTrip& c = GetParam();
    const Image image = Pattern(c.w, c.h, c.opaque);
    const std::string path = root_ + "/shot.png";
    std::string error;
    ASSERT_TRUE(PngFile::Write(image, path, &error)) << error;
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    const Image back = PngFile::Read(path, &error);
    // A failed read gives an empty image, so this stops the test before the pixels are compared
    // and prints the reason.
    ASSERT_EQ(back.width(), c.w) << error;
    ASSERT_EQ(back.height(), c.h);
    EXPECT_EQ(back.bytes(), image.bytes());
    if (!c.opaque)
        return;

    // The same picture as the software renderer keeps a frame: 0xAARRGGBB words in rows with room to
    // spare, the alpha whatever the drawing left. It makes the very same file.
    const int pitch = (c.w + 3) * 4;
    // The pitch counts bytes: a width of 37 gives 160, or 40 words a row. The last three words
    // keep the filler, so a writer that ignored the pitch would produce a different file.
    std::vector<uint32_t> argb(size_t(pitch / 4) * size_t(c.h), 0xdeadbeef);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const engine::Rgba8 p = image.At(x, y);
            argb[size_t(y) * size_t(pitch / 4) + size_t(x)] =
                uint32_t(x * 13 % 256) << 24 | uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b;
        }
    const std::string direct = root_ + "/direct.png";
    ASSERT_TRUE(PngFile::WriteOpaqueArgb(argb.data(), c.w, c.h, pitch, direct, &error)) << error;
    // Comparing whole files asks for more than equal pixels: both entry points must also encode
    // and compress alike.
    EXPECT_EQ(Bytes(direct), Bytes(path));
    EXPECT_FALSE(fs::exists(direct + ".tmp"));
}

INSTANTIATE_TEST_SUITE_P(Images, PngRoundTrip,
                         ::testing::Values(RoundTrip{"opaque", 37, 23, true},
                                           RoundTrip{"translucent", 37, 23, false},
                                           RoundTrip{"one_pixel", 1, 1, true},
                                           RoundTrip{"tall_translucent", 3, 300, false},
                                           // Tall enough to be deflated in several parts.
                                           RoundTrip{"screen_opaque", 64, 1920, true},
                                           RoundTrip{"screen_translucent", 17, 1100, false}),
                         [](const ::testing::TestParamInfo<RoundTrip>& param) { return std::string(param.param.name); });

TEST_F(PngFileTest, FailuresAreReportedAndLeaveNothingBehind) {
    std::string error;
    EXPECT_FALSE(PngFile::Write(Image(), root_ + "/empty.png", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(root_ + "/empty.png"));

    // Cleared before each check of the text, or a message left from the previous failure would
    // satisfy it.
    error.clear();
    EXPECT_FALSE(PngFile::Write(Pattern(4, 4, true), root_ + "/missing/dir/shot.png", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(root_ + "/missing"));
    // One valid pixel with a matching pitch, so the missing folder is the only reason for the
    // first call to fail. The second call fails on its zero width, and also shows that the error
    // argument can be left out.
    const uint32_t pixel = 0;
    error.clear();
    EXPECT_FALSE(PngFile::WriteOpaqueArgb(&pixel, 1, 1, 4, root_ + "/missing/dir/shot.png", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(PngFile::WriteOpaqueArgb(&pixel, 0, 1, 4, root_ + "/none.png"));
    EXPECT_FALSE(fs::exists(root_ + "/none.png"));

    // A folder in the way of the final name: the temporary file is removed again.
    fs::create_directory(root_ + "/taken.png");
    // With something inside, the folder cannot be removed or replaced as an empty one could, so
    // the final step of the write has to fail.
    fs::create_directory(root_ + "/taken.png/inside");
    error.clear();
    EXPECT_FALSE(PngFile::Write(Pattern(4, 4, false), root_ + "/taken.png", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(root_ + "/taken.png.tmp"));

    // A file that is not a PNG reads as an empty image with a reason.
    {
        std::FILE* f = std::fopen((root_ + "/bad.png").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("not a png", f);
        std::fclose(f);
    }
    error.clear();
    EXPECT_TRUE(PngFile::Read(root_ + "/bad.png", &error).empty());
    EXPECT_FALSE(error.empty());
}

} // namespace
