// SPDX-License-Identifier: MIT
// Which addresses the game may hand to the system, and the openers' refusals.
#include "platform/url_opener.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "platform/fake_url_opener.h"
#include "platform/sdl_url_opener.h"
#include "test_support.h"

using namespace engine;

namespace {

// Checks which addresses may leave the game, then how the two openers refuse. Each table row pairs
// an address with the verdict expected from IsOpenableUrl and runs as a test of its own.
// SdlUrlOpener is given addresses it must refuse, and its warnings are read back from the log of
// an engine that has to exist before the calls. FakeUrlOpener must refuse as well, while recording
// what it was asked.
struct UrlCase {
    std::string url;
    bool openable;
};
// Without this GoogleTest prints the struct as raw bytes; PrintToString also escapes the address,
// so a newline or NUL stays visible.
void PrintTo(const UrlCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.url) << (c.openable ? " openable" : " refused");
}


const UrlCase kUrlCases[] = {
    {"https://example.com", true},
    {"http://example.com/path?q=1&r=2#part", true},
    {"HTTPS://Example.COM/", true},
    {"https://user@example.com:8443/x", true},
    {"https://example.com/%20encoded", true},
    {"market://details?id=com.example.tinbounce", true},
    {"Market://details?id=x", true},
    {"", false},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"JavaScript://%0aalert(1)", false},
    {"data:text/html,<script>alert(1)</script>", false},
    {"/relative/path", false},
    {"relative/page.html", false},
    {"//example.com/no-scheme", false},
    {"https:example.com", false},
    {"https://", false},
    {"https:///path-only", false},
    {"https://:443/", false},
    {"market://", false},
    {"ftp://example.com/file", false},
    {"mailto:someone@example.com", false},
    {"intent://scan/#Intent;scheme=zxing;end", false},
    {" https://example.com", false},
    {"https://example.com/a b", false},
    {"https://example.com/\n", false},
    {"https://example.com/\tx", false},
    {"https://example.com/\x7f", false},
    {std::string("https://example.com/\0x", 22), false},
    {"https://ex\xc3\xa4mple.com/", false},
};

class IsOpenableUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(IsOpenableUrlTest, AllowsOnlyWebAndStoreLinks) {
    EXPECT_EQ(IsOpenableUrl(GetParam().url), GetParam().openable) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(Table, IsOpenableUrlTest, ::testing::ValuesIn(kUrlCases), [](const auto& param) {
    return testing_support::CaseName(std::to_string(param.index) + " " + param.param.url);
});

TEST(SdlUrlOpener, RefusesWithAWarningWithoutCallingTheSystem) {
    Engine engine(testing_support::QuietConfig());
    SdlUrlOpener opener;
    // Only refused addresses here: an allowed one would launch the desktop's browser.
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    // The newline must reach the log as the four characters \x0a, so that the warning stays on one
    // line.
    EXPECT_FALSE(opener.Open("javascript:alert(1)\n"));
    EXPECT_TRUE(testing_support::Logged(
        engine, LogLevel::WARNING,
        "refusing to open 'file:///etc/passwd': only http, https and market links are opened"));
    EXPECT_TRUE(testing_support::Logged(
        engine, LogLevel::WARNING,
        "refusing to open 'javascript:alert(1)\\x0a': only http, https and market links are opened"));
}

TEST(FakeUrlOpener, RecordsEveryAddressAndRefusesLikeTheRealOne) {
    FakeUrlOpener opener;
    EXPECT_TRUE(opener.Open("market://details?id=x"));
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    // From here the fake refuses even an allowed address, and still records it.
    opener.SetAnswer(false);
    EXPECT_FALSE(opener.Open("https://example.com"));
    const std::vector<std::string> expected = {"market://details?id=x", "file:///etc/passwd",
                                               "https://example.com"};
    EXPECT_EQ(opener.calls(), expected);
}

} // namespace
