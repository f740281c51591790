// SPDX-License-Identifier: MIT
// Whatever bytes a script holds, the driver answers in valid JSON or refuses the step by its line.
#include <sys/wait.h>

#include <cstdio>
#include <utility>

#include "e2e_support.h"
#include "test_support.h"

namespace {

struct BadStep {
    const char* name;
    std::string script;
    int exit;
    std::string answer; // the key the one output line carries, when exit is 0
};
void PrintTo(const BadStep& c, std::ostream* os) { *os << c.name; }

class BadScriptTest : public ::testing::TestWithParam<BadStep> {};

TEST_P(BadScriptTest, AnswersInJsonOrNamesTheLine) {
    const BadStep& c = GetParam();
    e2e::ScriptRun r;
    // RunText parses each output line, and the parser throws on bytes that are not UTF-8 as well
    // as on bad syntax, so a raw \xff in the answer fails here.
    ASSERT_NO_THROW(r = e2e::RunText(c.script, {})) << "every output line parses as JSON";
    EXPECT_EQ(r.exit, c.exit) << r.err;
    if (c.exit == 0) {
        ASSERT_EQ(r.lines.size(), 1u) << r.out;
        EXPECT_TRUE(r.lines[0].contains(c.answer)) << r.out;
    } else {
        EXPECT_NE(r.err.find("script line 1: "), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

// \xc3 opens a two-byte sequence that the newline cuts short. 9223372036854775807 still fits a
// signed 64-bit count, so it must be refused for its size, while 99999999999999999999 fits no
// 64-bit type. The names become test names and must stay unique.
INSTANTIATE_TEST_SUITE_P(
    Steps, BadScriptTest,
    ::testing::Values(BadStep{"ClickNotUtf8", "click btn_\xff\xfe\n", 0, "click"},
                      BadStep{"ClickCutSequence", "click \xc3\n", 0, "click"},
                      BadStep{"ScreenshotNotUtf8", "screenshot /nonexistent-dir/\xff.png\n", 0, "screenshot"},
                      BadStep{"WaitTooLongForAFrameCount", "wait 1e300\n", 2, ""},
                      BadStep{"UntilJudgedTooLong", "until-judged 1e300\n", 2, ""},
                      BadStep{"WaitJustPastTheLimit", "wait 1.1e17\n", 2, ""},
                      BadStep{"FramesBeyond64Bits", "frames 99999999999999999999\n", 2, ""},
                      // Past what a run gets through in a minute.
                      BadStep{"WaitPastTheBound", "wait 1000000.5\n", 2, ""},
                      BadStep{"UntilJudgedPastTheBound", "until-judged 1e17\n", 2, ""},
                      BadStep{"FramesPastTheBound", "frames 60000001\n", 2, ""},
                      BadStep{"FramesAtTheEndOfLongLong", "frames 9223372036854775807\n", 2, ""},
                      BadStep{"TapNotUtf8", "tap btn_\xff\n", 0, "tap"},
                      BadStep{"TapOneFraction", "tap btn_shop 0.5\n", 2, ""},
                      BadStep{"TapFractionNotANumber", "tap btn_shop 0.5 nan\n", 2, ""},
                      BadStep{"PointerDownFractionFarOff", "pointer-down btn_shop 0.5 1e9\n", 2, ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(BadScriptTest, AMalformedLineIsEchoedShortAndEscaped) {
    // The length is needed: built from the literal alone, the string would be empty.
    const std::string nul("\0", 1);
    for (const std::string& line : {"bogus\x01" + nul + "\\\n", "bogus " + std::string(200000, 'x') + "\n",
                                    std::string(200000, '\0')}) {
        const e2e::ScriptRun r = e2e::RunText(line, {});
        EXPECT_EQ(r.exit, 2);
        EXPECT_EQ(r.err.rfind("script line 1: ", 0), 0u) << r.err;
        // Escaping turns one NUL into the four characters \x00, so the cut has to hold for the
        // escaped text too.
        EXPECT_LT(r.err.size(), 700u) << "shortened";
        EXPECT_EQ(r.err.find('\0'), std::string::npos) << "escaped";
        EXPECT_EQ(r.err.find('\x01'), std::string::npos) << "escaped";
    }
    EXPECT_NE(e2e::RunText("bogus\x01" + nul + "\\\n", {}).err.find(": bogus\\x01\\x00\\\\\n"), std::string::npos);
    // A plain dump is a valid step; the 9000 leading spaces bring this line to 9004 bytes.
    EXPECT_NE(e2e::RunText(std::string(9000, ' ') + "dump\n", {}).err.find("line longer than 8192 bytes"),
              std::string::npos);
}

/// The program's exit status and what it printed, for a script path.
std::pair<int, std::string> RunBinary(const std::string& scriptPath) {
    const std::string command = std::string(TB_BINARY) + " --headless --script " + scriptPath + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    const int status = pclose(pipe);
    // A run killed by a signal gives -1, so a crash cannot pass for a refusal with exit 2.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(BadScriptTest, AFolderOrAnEndlessDeviceIsRefused) {
    const auto [folderExit, folderSays] = RunBinary("/tmp");
    EXPECT_EQ(folderExit, 2);
    EXPECT_NE(folderSays.find("cannot read the script /tmp"), std::string::npos) << folderSays;
    // This device sends neither a newline nor an end, so waiting for a whole line would never
    // return.
    const auto [zeroExit, zeroSays] = RunBinary("/dev/zero");
    EXPECT_EQ(zeroExit, 2) << "a line without end stops at the limit";
    EXPECT_NE(zeroSays.find("script line 1: line longer than"), std::string::npos) << zeroSays;
}

TEST(BadScriptTest, AClickNotFoundEchoesTheNameWithReplacementCharacters) {
    // The literal is split because a hex escape takes in every hex digit after it, and b is one.
    const e2e::ScriptRun r = e2e::RunText("click a\xff" "b\n", {});
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0], nlohmann::json({{"click", "a\xef\xbf\xbd" "b"}, {"found", false}}));
}

} // namespace
