// SPDX-License-Identifier: MIT
#include "engine/video/png_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using engine::Image;
using engine::PngFile;

namespace {

class PngFileTest : public ::testing::Test {
protected:
    void SetUp() override {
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
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.Set(x, y,
                    {uint8_t(x * 7 + y), uint8_t(255 - x * 3), uint8_t(y * 11),
                     opaque ? uint8_t(255) : uint8_t((x * 37 + y * 5) % 256)});
    return img;
}

struct RoundTrip {
    const char* name;
    int w, h;
    bool opaque;
};

class PngRoundTrip : public PngFileTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(PngRoundTrip, ReadsBackTheSamePixels) {
    const RoundTrip& c = GetParam();
    const Image image = Pattern(c.w, c.h, c.opaque);
    const std::string path = root_ + "/shot.png";
    std::string error;
    ASSERT_TRUE(PngFile::Write(image, path, &error)) << error;
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    const Image back = PngFile::Read(path, &error);
    ASSERT_EQ(back.width(), c.w) << error;
    ASSERT_EQ(back.height(), c.h);
    EXPECT_EQ(back.bytes(), image.bytes());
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

    error.clear();
    EXPECT_FALSE(PngFile::Write(Pattern(4, 4, true), root_ + "/missing/dir/shot.png", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(root_ + "/missing"));

    // A folder in the way of the final name: the temporary file is removed again.
    fs::create_directory(root_ + "/taken.png");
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
