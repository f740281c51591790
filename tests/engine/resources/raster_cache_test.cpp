// SPDX-License-Identifier: MIT
#include "engine/resources/raster_cache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::Image;
using engine::RasterCache;

namespace {

const std::string kRecipe = R"({"size": [3, 2], "shapes": []})";

/// A 9 x 5 picture whose pixels tell the calls apart (big enough for the checksum's word lanes).
Image Picture(uint8_t seed) {
    Image img(9, 5);
    for (size_t i = 0; i < img.bytes().size(); ++i) img.bytes()[i] = uint8_t(seed + i);
    return img;
}

class RasterCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "tb_raster_XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
    }
    void TearDown() override { fs::remove_all(root_); }

    /// Gets the recipe at scale 2 through a fresh cache on the folder; counts the rasterisations.
    std::shared_ptr<const Image> Fetch(int& made, const std::string& recipe = kRecipe, float scale = 2,
                                       uint8_t seed = 1) {
        RasterCache cache(folder());
        auto image = cache.Get("sky", recipe, scale, [&] {
            ++made;
            return Picture(seed);
        });
        return image;
    }
    std::string folder() const { return root_ + "/cache/art"; }
    std::string PathOf(const std::string& recipe = kRecipe, float scale = 2) const {
        return RasterCache(folder()).PathOf("sky", recipe, scale);
    }

    std::string root_;
};

TEST_F(RasterCacheTest, KeptInMemoryThenOnDiskForTheNextStart) {
    RasterCache cache(folder());
    int made = 0;
    auto make = [&] {
        ++made;
        return Picture(1);
    };
    auto first = cache.Get("sky", kRecipe, 2, make);
    auto again = cache.Get("sky", kRecipe, 2, make);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(first.get(), again.get());
    ASSERT_TRUE(fs::exists(PathOf()));

    // A new start reads the file instead of rasterising.
    auto read = Fetch(made);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(read->bytes(), Picture(1).bytes());
    EXPECT_EQ(read->width(), 9);
    EXPECT_EQ(read->height(), 5);
}

TEST_F(RasterCacheTest, AChangedRecipeOrSizeIsRasterisedAnew) {
    int made = 0;
    Fetch(made);
    Fetch(made, kRecipe, 4);
    Fetch(made, R"({"size": [3, 2], "shapes": [], "pixelsPerUnit": 5})");
    EXPECT_EQ(made, 3);
    Fetch(made, kRecipe, 4);
    EXPECT_EQ(made, 3);
}

TEST_F(RasterCacheTest, WithoutAFolderItKeepsToMemory) {
    RasterCache cache;
    int made = 0;
    cache.Get("sky", kRecipe, 2, [&] {
        ++made;
        return Picture(1);
    });
    EXPECT_EQ(made, 1);
    EXPECT_EQ(cache.PathOf("sky", kRecipe, 2), "");
    EXPECT_FALSE(fs::exists(folder()));
}

TEST_F(RasterCacheTest, AnUnwritableFolderCostsOnlyTime) {
    fs::create_directories(root_ + "/cache");
    std::ofstream(root_ + "/cache/art") << "a file where the folder should be";
    int made = 0;
    auto image = Fetch(made);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->bytes(), Picture(1).bytes());
    Fetch(made);
    EXPECT_EQ(made, 2);
}

TEST_F(RasterCacheTest, ANameCannotLeadOutOfTheFolder) {
    const std::string path = RasterCache(folder()).PathOf("../../evil/name", kRecipe, 1);
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(folder()));
}

// ---- damaged entries: ignored, rasterised again and written anew ----

struct Damage {
    const char* name;
    void (*apply)(std::vector<char>& bytes);
};
void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }

class RasterCacheDamageTest : public RasterCacheTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(RasterCacheDamageTest, IsIgnoredAndRebuilt) {
    int made = 0;
    Fetch(made, kRecipe, 2, 1);
    std::vector<char> bytes;
    {
        std::ifstream in(PathOf(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(bytes.size(), 40u);
    GetParam().apply(bytes);
    std::ofstream(PathOf(), std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));

    auto image = Fetch(made, kRecipe, 2, 7);
    EXPECT_EQ(made, 2) << "a damaged entry must not be used";
    EXPECT_EQ(image->bytes(), Picture(7).bytes());
    // And the rebuilt entry is good again.
    auto read = Fetch(made, kRecipe, 2, 9);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(read->bytes(), Picture(7).bytes());
}

INSTANTIATE_TEST_SUITE_P(
    Entries, RasterCacheDamageTest,
    ::testing::Values(Damage{"Empty", [](std::vector<char>& b) { b.clear(); }},
                      Damage{"Truncated", [](std::vector<char>& b) { b.resize(b.size() - 5); }},
                      Damage{"OneByteLonger", [](std::vector<char>& b) { b.push_back(0); }},
                      Damage{"PixelFlipped", [](std::vector<char>& b) { b[30] = char(b[30] ^ 0x40); }},
                      Damage{"LastPixelFlipped", [](std::vector<char>& b) { b[b.size() - 9] = char(b[b.size() - 9] ^ 1); }},
                      Damage{"TwoPixelsSwapped", [](std::vector<char>& b) { std::swap(b[40], b[80]); }},
                      Damage{"WrongMagic", [](std::vector<char>& b) { b[0] = 'X'; }},
                      Damage{"HugeSize", [](std::vector<char>& b) { b[11] = char(0x7f); }},
                      Damage{"OtherKey", [](std::vector<char>& b) { b[17] = char(b[17] ^ 1); }}),
    [](const ::testing::TestParamInfo<Damage>& p) { return std::string(p.param.name); });

} // namespace
