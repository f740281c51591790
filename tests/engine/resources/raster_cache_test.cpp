// SPDX-License-Identifier: MIT
#include "engine/resources/raster_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using engine::Image;
using engine::RasterCache;

namespace {

// The text serves only as part of the key. Nothing here rasterises it, so its size need not match
// the 9 x 5 picture that the callbacks return.
const std::string kRecipe = R"({"size": [3, 2], "shapes": []})";

/// A 9 x 5 picture whose pixels tell the calls apart (big enough for the checksum's word lanes).
Image Picture(uint8_t seed) {
    Image img(9, 5);
    // 45 pixels of 4 bytes make 180 bytes: seed 1 gives 1 to 180, seed 7 gives 7 to 186. Two seeds
    // differ in every byte, so one comparison tells which call made a picture.
    for (size_t i = 0; i < img.bytes().size(); ++i) img.bytes()[i] = uint8_t(seed + i);
    return img;
}

class RasterCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so it needs a writable buffer; afterwards tmpl holds
        // the folder's real name.
        std::string tmpl = (fs::temp_directory_path() / "tb_raster_XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
    }
    void TearDown() override { fs::remove_all(root_); }

    /// Gets the recipe at scale 2 through a fresh cache on the folder; counts the rasterisations.
    std::shared_ptr<const Image> Fetch(int& made, const std::string& recipe = kRecipe, float scale = 2,
                                       uint8_t seed = 1) {
        // The cache lives only for this call, so a later Fetch can find the picture on disk but
        // not in memory. Its destructor finishes the pending write, and the returned pointer keeps
        // the image alive after it.
        RasterCache cache(folder());
        auto image = cache.Get("sky", recipe, scale, [&] {
            ++made;
            return Picture(seed);
        });
        return image;
    }
    // SetUp makes only root_, so the cache has to create both levels below it before its first
    // write.
    std::string folder() const { return root_ + "/cache/art"; }
    std::string PathOf(const std::string& recipe = kRecipe, float scale = 2) const {
        // The path follows from folder, name, recipe and scale alone, so a throwaway cache names
        // the same file as the one under test.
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
    // The same object comes back, not an equal copy.
    EXPECT_EQ(first.get(), again.get());
    // This cache is still alive, so without the wait the check for the file could run before the
    // write is done.
    cache.Flush(); // the file is written off the caller's thread
    ASSERT_TRUE(fs::exists(PathOf()));

    // A new start reads the file instead of rasterising.
    auto read = Fetch(made);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(read->bytes(), Picture(1).bytes());
    EXPECT_EQ(read->width(), 9);
    EXPECT_EQ(read->height(), 5);
}

/// Art as it usually is: a band of rows of one colour, rows of a few long runs, a row repeated, and a row
/// of all different pixels.
Image FlatArt() {
    Image img(300, 40);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            engine::Rgba8 p{uint8_t(y), 10, 20, 255};
            // Each of these rows is three runs of 100, 199 and 1 pixels. As y / 4 changes only
            // every fourth row, most equal the row above: 12 to 15 all hold 3.
            if (y >= 10 && y < 30)
                p = x < 100 ? engine::Rgba8{} : x < 299 ? engine::Rgba8{200, uint8_t(y / 4), 0, 128} : engine::Rgba8{1, 2, 3, 4};
            // Neighbouring pixels differ here, so runs gain nothing. The colour does not depend on
            // y, which makes row 36 an exact repeat of row 35.
            if (y == 35 || y == 36)
                p = {uint8_t(x), uint8_t(x * 7), uint8_t(x * 13), uint8_t(255 - x)};
            img.Set(x, y, p);
        }
    return img;
}

TEST_F(RasterCacheTest, FlatArtComesBackExactlyFromAFileFarSmallerThanItsPixels) {
    const Image art = FlatArt();
    // The temporary cache is destroyed at the end of this statement, which completes the file
    // before the next line looks for it.
    RasterCache(folder()).Get("sky", kRecipe, 2, [&] { return art; });
    ASSERT_TRUE(fs::exists(PathOf()));
    // 300 x 40 pixels are 48000 bytes, so the file must stay under 12000. Row 35 alone takes 1200
    // bytes as plain pixels.
    EXPECT_LT(fs::file_size(PathOf()), art.bytes().size() / 4);
    RasterCache next(folder());
    // A 1 x 1 picture would fail the size check below if the callback were used in place of the
    // file.
    auto read = next.Get("sky", kRecipe, 2, [] { return Image(1, 1); });
    EXPECT_EQ(next.stats().fromDisk, 1);
    EXPECT_EQ(read->width(), art.width());
    EXPECT_EQ(read->bytes(), art.bytes());

    // Damage inside the runs is noticed like any other.
    std::vector<char> bytes;
    {
        std::ifstream in(PathOf(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Byte 25 follows the first row's tag, and size - 10 lies just before the 8 checksum bytes.
    // Each round starts from the good bytes, whatever the previous cache wrote back.
    for (const size_t at : {size_t(25), bytes.size() / 2, bytes.size() - 10}) {
        std::vector<char> damaged = bytes;
        damaged[at] = char(damaged[at] ^ 0x11);
        std::ofstream(PathOf(), std::ios::binary | std::ios::trunc).write(damaged.data(), std::streamsize(damaged.size()));
        RasterCache again(folder());
        int made = 0;
        again.Get("sky", kRecipe, 2, [&] {
            ++made;
            return art;
        });
        EXPECT_EQ(made, 1) << "byte " << at;
        EXPECT_EQ(again.stats().damaged, 1) << "byte " << at;
    }
}

TEST_F(RasterCacheTest, AChangedRecipeOrSizeIsRasterisedAnew) {
    int made = 0;
    Fetch(made);
    Fetch(made, kRecipe, 4);
    Fetch(made, R"({"size": [3, 2], "shapes": [], "pixelsPerUnit": 5})");
    EXPECT_EQ(made, 3);
    // Scale 4 is read back from its own file, so the other recipe stored in between did not
    // displace it.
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
    // A plain file at this path makes it impossible to create the folder or anything in it.
    std::ofstream(root_ + "/cache/art") << "a file where the folder should be";
    int made = 0;
    auto image = Fetch(made);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->bytes(), Picture(1).bytes());
    Fetch(made);
    // Nothing could be stored and each Fetch starts with an empty memory, so both calls rasterise.
    EXPECT_EQ(made, 2);
}

TEST_F(RasterCacheTest, ANameCannotLeadOutOfTheFolder) {
    const std::string path = RasterCache(folder()).PathOf("../../evil/name", kRecipe, 1);
    // The comparison is of path text only: a separator or ".." kept from the name would give
    // another parent.
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(folder()));
}

// ---- damaged entries: ignored, rasterised again and written anew ----

struct Damage {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*apply)(std::vector<char>& bytes);
};
// GoogleTest finds this by the argument's namespace and prints the case's name instead of its raw
// bytes.
void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }

/// Writes the checksum the damaged bytes need, so only the row decoder can tell.
void Seal(std::vector<char>& b) {
    std::vector<unsigned char> file(b.begin(), b.end());
    // The checksum replaces the last 8 bytes and is not appended, so a case that changes the rows
    // must leave 8 bytes at the end for it.
    RasterCache::Seal(file);
    b.assign(file.begin(), file.end());
}
constexpr size_t kFirstRow = 24; // the tag of the first row, after the magic, the size and the key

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
    // Sealing an untouched file must change nothing. Otherwise the sealed cases could be rejected
    // for a bad checksum and never reach the row decoder.
    std::vector<char> resealed = bytes;
    Seal(resealed);
    ASSERT_EQ(resealed, bytes) << "a good file's checksum is the one Seal writes";
    GetParam().apply(bytes);
    std::ofstream(PathOf(), std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));

    // The seeds tell the sources apart: 1 is the damaged entry, 7 the rebuilt one, and 9 below
    // would appear only if the rebuilt file were not read.
    auto image = Fetch(made, kRecipe, 2, 7);
    EXPECT_EQ(made, 2) << "a damaged entry must not be used";
    EXPECT_EQ(image->bytes(), Picture(7).bytes());
    // And the rebuilt entry is good again.
    auto read = Fetch(made, kRecipe, 2, 9);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(read->bytes(), Picture(7).bytes());
}

// Offsets assume Picture's file: 24 header bytes, five raw rows of 1 tag and 36 pixel bytes, 8
// checksum bytes, 217 in all. Byte 11 lies in the size and 17 in the key; byte 30 is in the first
// row's second pixel; 40 and 80 fall in rows one and two and hold 16 and 55, so swapping them does
// change the file. Tag 0 repeats the row above, which the first row lacks, and tag 1 announces
// runs.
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
                      Damage{"OtherKey", [](std::vector<char>& b) { b[17] = char(b[17] ^ 1); }},
                      // Under a good checksum: rows that do not make the picture.
                      Damage{"SealedFirstRowAsTheOneAbove", [](std::vector<char>& b) { b[kFirstRow] = 0, Seal(b); }},
                      Damage{"SealedUnknownRowTag", [](std::vector<char>& b) { b[kFirstRow] = 9, Seal(b); }},
                      Damage{"SealedRawRowAsRuns", [](std::vector<char>& b) { b[kFirstRow] = 1, Seal(b); }},
                      Damage{"SealedRowMissing", [](std::vector<char>& b) { b.erase(b.end() - 8 - 37, b.end() - 8), Seal(b); }},
                      Damage{"SealedBytesAfterTheRows", [](std::vector<char>& b) { b.insert(b.end() - 8, char(0)), Seal(b); }}),
    [](const ::testing::TestParamInfo<Damage>& p) { return std::string(p.param.name); });

// ---- prefetched: the same pictures, counts and files as got one by one ----

/// What the folder holds before the cache starts.
struct Before {
    const char* name;
    bool folder;    // a cache folder at all
    int written;    // pictures of the earlier start: 0 none, 1 the first, 2 the first and a damaged second
};
void PrintTo(const Before& c, std::ostream* os) { *os << c.name; }

class RasterCachePrefetchTest : public RasterCacheTest, public ::testing::WithParamInterface<Before> {
protected:
    /// Every file of the folder with its bytes.
    std::map<std::string, std::string> Files(const std::string& dir) const {
        std::map<std::string, std::string> out;
        // Without a cache folder the path is empty and does not exist, so the result is an empty
        // map.
        if (!fs::exists(dir))
            return out;
        for (const auto& e : fs::directory_iterator(dir)) {
            std::ifstream in(e.path(), std::ios::binary);
            out[e.path().filename().string()].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return out;
    }
    struct Run {
        std::vector<std::vector<uint8_t>> pictures;
        RasterCache::Stats stats;
        std::map<std::string, std::string> files;
        bool otherThread = false; // some picture was made off the calling thread
    };
    /// A start that gets three pictures (scales 1, 2, 3; the third's making throws) in the folder `dir`,
    /// prefetching them first (and a fourth no one asks for) when `prefetch`.
    Run Start(const std::string& dir, bool prefetch) {
        const Before& before = GetParam();
        const std::string folder = before.folder ? dir : "";
        if (before.written > 0) {
            // The block ends this cache before the second file is overwritten below, so no late
            // write can undo the damage.
            RasterCache earlier(folder);
            earlier.Get("sky", kRecipe, 1, [] { return FlatArt(); });
            // Seed 3 differs from the seed 20 that maker uses for scale 2, so the picture shows
            // whether it came from the earlier start or was made now.
            earlier.Get("sky", kRecipe, 2, [] { return Picture(3); });
        }
        if (before.written > 1) {
            const std::string second = RasterCache(folder).PathOf("sky", kRecipe, 2);
            std::ofstream(second, std::ios::binary | std::ios::trunc) << "TBRAST3\n and then nothing good";
        }
        Run run;
        // Helper threads set this, hence the atomic. It is declared outside the cache's block
        // because the callbacks hold a reference to it until the cache is gone.
        std::atomic<bool> offThread{false};
        const std::thread::id caller = std::this_thread::get_id();
        auto maker = [&offThread, caller](float scale) {
            // The scale is copied, since the callback runs after maker has returned; only the flag
            // is shared by reference.
            return [&offThread, caller, scale] {
                if (std::this_thread::get_id() != caller)
                    offThread = true;
                if (scale == 3)
                    throw std::invalid_argument("too big");
                return scale == 1 ? FlatArt() : Picture(uint8_t(scale * 10));
            };
        };
        {
            RasterCache cache(folder);
            if (prefetch) {
                std::vector<RasterCache::Wanted> wanted;
                for (float scale : {1.0f, 2.0f, 3.0f, 4.0f})
                    wanted.push_back({"sky", kRecipe, scale, maker(scale)});
                cache.Prefetch(std::move(wanted));
            }
            // The second request for scale 1 is answered from memory, which gives fromMemory
            // something to count.
            for (float scale : {1.0f, 2.0f, 1.0f})
                run.pictures.push_back(cache.Get("sky", kRecipe, scale, maker(scale))->bytes());
            // A failure must reach the caller with its type intact even when a helper thread ran
            // into it, and asking again must fail again.
            for (int attempt = 0; attempt < 2; ++attempt)
                EXPECT_THROW(cache.Get("sky", kRecipe, 3, maker(3)), std::invalid_argument) << "attempt " << attempt;
            run.stats = cache.stats();
        } // its helper threads are done
        // Read after the block, when no helper can still set the flag or write a file.
        run.otherThread = offThread;
        run.files = Files(folder);
        return run;
    }
};

TEST_P(RasterCachePrefetchTest, GivesCountsAndWritesWhatGettingOneByOneDoes) {
    // Each start has its own folder, so the second cannot profit from the first one's files. Files
    // are compared by name and bytes, without the folder.
    const Run single = Start(root_ + "/single", false);
    const Run together = Start(root_ + "/together", true);
    EXPECT_EQ(together.pictures, single.pictures);
    EXPECT_EQ(together.stats.made, single.stats.made);
    EXPECT_EQ(together.stats.fromDisk, single.stats.fromDisk);
    EXPECT_EQ(together.stats.fromMemory, single.stats.fromMemory);
    EXPECT_EQ(together.stats.damaged, single.stats.damaged);
    EXPECT_EQ(together.files, single.files) << "the picture no one asked for is not written either";
    // Scales 1 and 2 both come from disk after a good earlier start, only scale 1 when the second
    // file is damaged, and neither without earlier files.
    EXPECT_EQ(single.stats.fromDisk, GetParam().written == 1 ? 2 : GetParam().written == 2 ? 1 : 0);
    if (GetParam().written == 0) {
        EXPECT_TRUE(together.otherThread) << "made on helper threads";
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, RasterCachePrefetchTest,
                         ::testing::Values(Before{"NoFolder", false, 0}, Before{"EmptyFolder", true, 0},
                                           Before{"Written", true, 1}, Before{"OneDamaged", true, 2}),
                         [](const ::testing::TestParamInfo<Before>& param) { return std::string(param.param.name); });

} // namespace
