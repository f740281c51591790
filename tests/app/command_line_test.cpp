// SPDX-License-Identifier: MIT
// The headless screen size: good sizes read, bad ones say what is wrong, naming the limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/command_line.h"
#include "test_support.h"

namespace {

struct ScreenCase {
    const char* text;
    int w, h;         // read when `why` is empty
    const char* why;  // the start of the complaint, or ""
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

// Needs no engine: the parser takes a text and two references, and returns the complaint as a
// string that is empty on success.
class ScreenSizeTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenSizeTest, ReadsOrSaysWhy) {
    const ScreenCase& c = GetParam();
    // -1 is no valid size, so finding it afterwards proves that a refused text left both outputs
    // untouched.
    int w = -1, h = -1;
    const std::string why = app::ParseScreenSize(c.text, w, h);
    if (*c.why == '\0') {
        EXPECT_EQ(why, "");
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    } else {
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the complaint begins with the expected text; what follows is left open.
        EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
        EXPECT_EQ(w, -1) << "nothing read from a bad size";
    }
}

// Both ends of the range are allowed: 1 and 16384 pass, 0 and 16385 do not. A number too long for
// any integer type still gets the complaint about the width, while a sign, a missing part or an
// exponent fails earlier, on the form WxH.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ScreenSizeTest,
    ::testing::Values(ScreenCase{"1080x1920", 1080, 1920, ""}, ScreenCase{"1x16384", 1, 16384, ""},
                      ScreenCase{"100000x10", 0, 0, "--screen 100000x10: the width must be 1 to 16384 pixels"},
                      ScreenCase{"10x16385", 0, 0, "--screen 10x16385: the height must be 1 to 16384 pixels"},
                      ScreenCase{"0x10", 0, 0, "--screen 0x10: the width must be 1 to 16384"},
                      ScreenCase{"99999999999999999999999x5", 0, 0, "--screen 99999999999999999999999x5: the width"},
                      ScreenCase{"-5x5", 0, 0, "--screen takes WxH"}, ScreenCase{"1080", 0, 0, "--screen takes WxH"},
                      ScreenCase{"10x", 0, 0, "--screen takes WxH"}, ScreenCase{"1e3x5", 0, 0, "--screen takes WxH"}),
    [](const auto& p) { return testing_support::CaseName(p.param.text); });

} // namespace

namespace {

// Gives each test a temporary folder that is removed with everything in it afterwards, and
// collects what the command prints and complains about in two streams.
class ReadCsvTest : public ::testing::Test {
protected:
    // mkdtemp replaces the X's in place, so it needs a writable array and not a string literal.
    std::string dir = [] {
        char tmpl[] = "/tmp/tinbounce-csv-XXXXXX";
        return std::string(mkdtemp(tmpl));
    }();
    ~ReadCsvTest() override { std::filesystem::remove_all(dir); }
    std::string File(const std::string& name, const std::string& bytes) {
        const std::string path = dir + "/" + name;
        // Binary mode keeps the bytes as given. The stream is a temporary, closed at the end of
        // this statement, so the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    int Run(const std::string& path) {
        // Both streams are emptied first, so each check sees the output of the latest run only.
        out.str("");
        err.str("");
        return app::ReadCsvCommand(path, out, err);
    }
    std::ostringstream out, err;
};

// The printed size is one more than the grid each way: two lines of at most four fields give 5,3.
// Short rows are filled up with empty fields, a comma inside quotes does not split, and an
// unclosed quote is kept as text. The binary case passes lengths, because its zero byte would end
// a plain C string.
TEST_F(ReadCsvTest, PrintsTheSizeAndTheGridOfAnyFileAndRefusesAMissingOne) {
    struct Case {
        const char* name;
        std::string bytes, printed;
    } cases[] = {
        {"two_lines", "a,\"b,c\",,d\ne", "size = 5,3\na|b,c||d|\ne||||\n"},
        {"empty", "", "size = 1,2\n\n"},
        {"unbalanced", "\"x,y", "size = 3,2\n\"x|y|\n"},
        {"binary", std::string("\0\xff,\x01", 4), std::string("size = 3,2\n\0\xff|\x01|\n", 17)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(File(c.name, c.bytes)), 0) << c.name;
        EXPECT_EQ(out.str(), c.printed) << c.name;
    }
    EXPECT_EQ(Run(dir + "/none.csv"), 2);
    EXPECT_NE(err.str().find("cannot read"), std::string::npos);
    EXPECT_TRUE(out.str().empty());
}

// The expected paths are built from the current folder, so the test can run from anywhere. Dots
// and doubled slashes are resolved: a/../saves/./x comes down to saves/x.
TEST(DataDirTest, AFolderGivenRelativeIsMadeAbsolute) {
    const std::filesystem::path here = std::filesystem::current_path();
    EXPECT_EQ(app::AbsoluteDataDir(""), "") << "none given: the platform's folder";
    EXPECT_EQ(app::AbsoluteDataDir("saves"), (here / "saves").string());
    EXPECT_EQ(app::AbsoluteDataDir("a/../saves/./x"), (here / "saves" / "x").string());
    EXPECT_EQ(app::AbsoluteDataDir("/var/tmp//tb"), "/var/tmp/tb");
}

} // namespace
