// SPDX-License-Identifier: MIT
// Whatever bytes a script holds, the driver answers in valid JSON or refuses the step by its line.
#include "e2e_support.h"
#include "test_support.h"

namespace {

// Runs one-line scripts with broken bytes or absurd numbers through the headless driver. A step
// with a strange name is still carried out and answered with one line of JSON and exit code 0. A
// step whose number can't be used is refused with exit code 2, an error that names the script
// line, and no output at all.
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
    // r is declared outside because the macro wraps its statement in a block of its own.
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

// The byte 0xFF never occurs in UTF-8, and 0xC3 opens a two-byte sequence that the line end cuts
// short. The frame count of about 1e20 is beyond the largest signed 64-bit number, about 9.2e18.
INSTANTIATE_TEST_SUITE_P(
    Steps, BadScriptTest,
    ::testing::Values(BadStep{"ClickNotUtf8", "click btn_\xff\xfe\n", 0, "click"},
                      BadStep{"ClickCutSequence", "click \xc3\n", 0, "click"},
                      BadStep{"ScreenshotNotUtf8", "screenshot /nonexistent-dir/\xff.png\n", 0, "screenshot"},
                      BadStep{"WaitTooLongForAFrameCount", "wait 1e300\n", 2, ""},
                      BadStep{"UntilJudgedTooLong", "until-judged 1e300\n", 2, ""},
                      BadStep{"WaitJustPastTheLimit", "wait 1.1e17\n", 2, ""},
                      BadStep{"FramesBeyond64Bits", "frames 99999999999999999999\n", 2, ""},
                      BadStep{"TapNotUtf8", "tap btn_\xff\n", 0, "tap"},
                      BadStep{"TapOneFraction", "tap btn_shop 0.5\n", 2, ""},
                      BadStep{"TapFractionNotANumber", "tap btn_shop 0.5 nan\n", 2, ""},
                      BadStep{"PointerDownFractionFarOff", "pointer-down btn_shop 0.5 1e9\n", 2, ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(BadScriptTest, AClickNotFoundEchoesTheNameWithReplacementCharacters) {
    // The literal is split because a hex escape takes in all the hex digits that follow, so b
    // would become a part of it.
    const e2e::ScriptRun r = e2e::RunText("click a\xff" "b\n", {});
    ASSERT_EQ(r.lines.size(), 1u);
    // EF BF BD is U+FFFD, the replacement character, in UTF-8: the one bad byte becomes one such
    // character and its neighbours stay.
    EXPECT_EQ(r.lines[0], nlohmann::json({{"click", "a\xef\xbf\xbd" "b"}, {"found", false}}));
}

} // namespace
