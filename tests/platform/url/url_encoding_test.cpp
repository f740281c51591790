// SPDX-License-Identifier: MIT
// Percent-encoding of text put into addresses.
#include "platform/url/url_encoding.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Checks percent-encoding in both directions from one table: each text must encode to the expected
// form, and that form must decode to the same text. `keep` lists extra characters to leave as they
// are, and decoding does not need it.
struct EncodeCase {
    const char* name;
    std::string text, keep, encoded;
};
void PrintTo(const EncodeCase& c, std::ostream* os) { *os << c.name; }

class PercentEncodeTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(PercentEncodeTest, EncodesAndDecodesBack) {
    const EncodeCase& c = GetParam();
    EXPECT_EQ(PercentEncode(c.text, c.keep), c.encoded);
    EXPECT_EQ(PercentDecode(c.encoded), c.text);
}

// Encoding works byte by byte, so the two-byte UTF-8 letter gives two escapes. The Controls text
// is built with a length of 2 because its zero byte would otherwise end the string.
INSTANTIATE_TEST_SUITE_P(Table, PercentEncodeTest,
                         ::testing::Values(EncodeCase{"Unreserved", "aZ09-._~", "", "aZ09-._~"},
                                           EncodeCase{"Space", "a b", "", "a%20b"},
                                           EncodeCase{"QueryBreakers", "x&y=z#w?", "", "x%26y%3Dz%23w%3F"},
                                           EncodeCase{"Percent", "100%", "", "100%25"},
                                           EncodeCase{"Utf8", "\xc3\xa4", "", "%C3%A4"},
                                           EncodeCase{"Controls", std::string("\n\0", 2), "", "%0A%00"},
                                           EncodeCase{"KeptSlashes", "/a b/c", "/", "/a%20b/c"},
                                           EncodeCase{"SlashNotKept", "a/b", "", "a%2Fb"}),
                         [](const auto& p) { return std::string(p.param.name); });

// An escape needs two hex digits. Anything else yields no value at all, not a partly decoded text.
TEST(PercentDecode, RefusesBrokenEscapes) {
    for (const char* bad : {"%", "%4", "%zz", "a%g1"}) EXPECT_FALSE(PercentDecode(bad).has_value()) << bad;
}

} // namespace
