// SPDX-License-Identifier: MIT
// Which addresses the game may hand to the system, and the openers' refusals.
#include "platform/url/url_opener.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/engine.h"
#include "platform/url/fake_url_opener.h"
#include "platform/url/sdl_url_opener.h"
#include "test_support.h"

using namespace engine;

namespace {

// Checks which addresses may be opened, first through the pure rule functions and then through the
// real and the fake opener. Web and market links are judged on the text alone, while file
// addresses are also judged against a root folder. The real opener is given only addresses it must
// refuse, so no test starts a browser, and its refusals are read back from the engine's log. The
// fake applies the same rules and records what it was asked.
struct UrlCase {
    std::string url;
    bool openable;
};
// PrintToString escapes control bytes, so cases with a newline or a zero byte stay readable in the
// test output.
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

// GoogleTest needs a unique name for each case, and the index provides it even where two addresses
// reduce to similar text.
INSTANTIATE_TEST_SUITE_P(Table, IsOpenableUrlTest, ::testing::ValuesIn(kUrlCases), [](const auto& param) {
    return testing_support::CaseName(std::to_string(param.index) + " " + param.param.url);
});

TEST(SdlUrlOpener, RefusesWithAWarningWithoutCallingTheSystem) {
    Engine engine(testing_support::QuietConfig());
    SdlUrlOpener opener;
    // Only refused addresses here: an allowed one would launch the desktop's browser.
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    // The trailing newline is there for the log check below.
    EXPECT_FALSE(opener.Open("javascript:alert(1)\n"));
    EXPECT_TRUE(testing_support::Logged(
        engine, LogLevel::WARNING,
        "refusing to open 'file:///etc/passwd': only http, https and market links are opened"));
    // The newline must appear as the four characters \x0a, so an address cannot break the log into
    // a second line.
    EXPECT_TRUE(testing_support::Logged(
        engine, LogLevel::WARNING,
        "refusing to open 'javascript:alert(1)\\x0a': only http, https and market links are opened"));
}

TEST(FakeUrlOpener, RecordsEveryAddressAndRefusesLikeTheRealOne) {
    FakeUrlOpener opener;
    EXPECT_TRUE(opener.Open("market://details?id=x"));
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    // From here on the fake answers false even for an address the rules allow, like a system that
    // fails to open it.
    opener.SetAnswer(false);
    EXPECT_FALSE(opener.Open("https://example.com"));
    const std::vector<std::string> expected = {"market://details?id=x", "file:///etc/passwd",
                                               "https://example.com"};
    // Refused and failed addresses are recorded as well, in call order.
    EXPECT_EQ(opener.calls(), expected);
}

} // namespace

namespace {

// A file address together with the folder it has to lie in.
struct FileUrlCase {
    const char* name;
    std::string url, root;
    bool openable;
};
void PrintTo(const FileUrlCase& c, std::ostream* os) { *os << c.name; }

class IsOpenableFileUrlTest : public ::testing::TestWithParam<FileUrlCase> {};

TEST_P(IsOpenableFileUrlTest, AllowsOnlyFilesInsideTheRoot) {
    EXPECT_EQ(IsOpenableFileUrl(GetParam().url, GetParam().root), GetParam().openable) << GetParam().url;
}

// "/data/apple" starts with the text "/data/app", so the match has to end at a folder boundary.
// Escapes are decoded before the path is judged: "x%2F..%2F..%2Fetc" becomes x/../../etc, which
// leaves /data/app for /data/etc. An empty or relative root allows nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, IsOpenableFileUrlTest,
    ::testing::Values(FileUrlCase{"Inside", "file:///data/app/shot.png", "/data/app", true},
                      FileUrlCase{"RootWithSlash", "file:///data/app/shot.png", "/data/app/", true},
                      FileUrlCase{"Nested", "file:///data/app/a/b%20c.png", "/data/app", true},
                      FileUrlCase{"UpperScheme", "FILE:///data/app/shot.png", "/data/app", true},
                      FileUrlCase{"NoRoot", "file:///data/app/shot.png", "", false},
                      FileUrlCase{"RelativeRoot", "file:///data/app/shot.png", "data/app", false},
                      FileUrlCase{"Outside", "file:///etc/passwd", "/data/app", false},
                      FileUrlCase{"SiblingPrefix", "file:///data/apple/x.png", "/data/app", false},
                      FileUrlCase{"TheRootItself", "file:///data/app", "/data/app", false},
                      FileUrlCase{"DotDot", "file:///data/app/../etc/passwd", "/data/app", false},
                      FileUrlCase{"EncodedDotDot", "file:///data/app/%2E%2E/etc/passwd", "/data/app", false},
                      FileUrlCase{"EncodedSlashDotDot", "file:///data/app/x%2F..%2F..%2Fetc", "/data/app", false},
                      FileUrlCase{"EncodedNul", "file:///data/app/a%00.png", "/data/app", false},
                      FileUrlCase{"BadEscape", "file:///data/app/a%zz.png", "/data/app", false},
                      FileUrlCase{"Host", "file://evil/data/app/a.png", "/data/app", false},
                      FileUrlCase{"Query", "file:///data/app/a.png?x", "/data/app", false},
                      FileUrlCase{"Space", "file:///data/app/a b.png", "/data/app", false},
                      FileUrlCase{"WebAddress", "https://example.com", "/data/app", false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(FakeUrlOpener, OpensFilesOnlyUnderItsFileRoot) {
    FakeUrlOpener opener;
    // Without a file root, every file address is refused, even one that opens once the root is
    // set.
    EXPECT_FALSE(opener.Open("file:///data/app/shot.png"));
    opener.SetFileRoot("/data/app");
    EXPECT_TRUE(opener.Open("file:///data/app/shot.png"));
    EXPECT_FALSE(opener.Open("file:///data/other.png"));
}

TEST(SdlUrlOpener, RefusesAFileWhoseLinkLeadsOutOfTheRoot) {
    Engine engine(testing_support::QuietConfig());
    namespace fs = std::filesystem;
    // mkdtemp replaces the six X's in place, so the template must be a writable string, and `tmpl`
    // holds the real folder name afterwards.
    std::string tmpl = (fs::temp_directory_path() / "tb_open_XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    // The link's own path lies in the root while its target does not, so only resolving the link
    // reveals the difference.
    fs::create_symlink("/etc/hostname", fs::path(tmpl) / "shot.png");
    SdlUrlOpener opener;
    opener.SetFileRoot(tmpl);
    // Lexically inside, really outside: refused before the system sees it.
    EXPECT_FALSE(opener.Open("file://" + tmpl + "/shot.png"));
    // A path inside the root that names no existing file is refused too.
    EXPECT_FALSE(opener.Open("file://" + tmpl + "/missing.png"));
    EXPECT_TRUE(testing_support::Logged(engine, LogLevel::WARNING,
                                        "refusing to open 'file://" + tmpl + "/shot.png': not a file in " + tmpl));
    // remove_all deletes the link itself and does not follow it to its target.
    fs::remove_all(tmpl);
}

} // namespace
