// SPDX-License-Identifier: MIT
// The promoted-games document: what is read, what is left out, and that nothing it holds can throw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "promo/playnook_document.h"

namespace {

using game::PlaynookDocument;

// Parses small JSON texts and compares what PlaynookDocument kept, counted and complained about.
// Trouble with the document as a whole leaves no game list, no entries and one problem; trouble
// with a single entry drops that entry and adds a problem, while its neighbours stay. List and E
// build the texts, so most cases spell out only the part under test.
struct Doc {
    const char* name;
    std::string text;
    bool hasGameList;
    size_t listCount;
    std::vector<std::string> ids; // usable entries, in order
    std::vector<int> tags;
    size_t problems;
};

void PrintTo(const Doc& d, std::ostream* os) { *os << d.name; }

// The "other" key comes first in each list built here, so these cases also show that unknown
// top-level keys do no harm.
std::string List(const std::string& entries) { return R"({"other": 1, "GameList": [)" + entries + "]}"; }
// The tag goes in as raw JSON, so the caller chooses its kind: 2 gives a number and "\"2\"" a
// string. The id and name are not escaped and must not contain quotes or backslashes.
std::string E(const std::string& id, const std::string& name, const std::string& tag) {
    return R"({"bundleId": ")" + id + R"(", "gameName": ")" + name + R"(", "tag": )" + tag + "}";
}

class DocumentTest : public ::testing::TestWithParam<Doc> {};

TEST_P(DocumentTest, ReadsWhatIsUsable) {
    const Doc& d = GetParam();
    const PlaynookDocument doc = PlaynookDocument::Parse(d.text);
    EXPECT_EQ(doc.hasGameList(), d.hasGameList);
    // This counts what the list holds, usable or not: WrongKinds has 5 elements, no usable entry
    // and 5 problems.
    EXPECT_EQ(doc.gameListCount(), d.listCount);
    std::vector<std::string> ids;
    std::vector<int> tags;
    // Both lists grow in the same step, so an id and its tag share an index.
    for (const auto& e : doc.entries()) ids.push_back(e.bundleId), tags.push_back(e.tag);
    EXPECT_EQ(ids, d.ids);
    EXPECT_EQ(tags, d.tags);
    EXPECT_EQ(doc.problems().size(), d.problems) << ::testing::PrintToString(doc.problems());
}

// Tags may be numbers or strings of digits, up to the largest int: "2147483647" is kept,
// 99999999999 is dropped. Names that could lead out of a folder, or that start with a dot, are
// dropped. TooLarge is a valid empty list padded with kMaxBytes spaces, so the text around them
// pushes it over the limit and nothing but its size is wrong. The two cases with 100 brackets
// differ only in whether these sit inside a string.
INSTANTIATE_TEST_SUITE_P(
    Documents, DocumentTest,
    ::testing::Values(
        Doc{"FiveEntriesInOrder",
            List(E("a.one", "One", "0") + "," + E("a.two", "Two", "1") + "," + E("a.self", "Self", "2") + "," +
                 E("a.four", "Four", "\"2\"") + "," + E("a.five", "Five", "3")),
            true, 5, {"a.one", "a.two", "a.self", "a.four", "a.five"}, {0, 1, 2, 2, 3}, 0},
        Doc{"StringAndNumberTagsReadAlike", List(E("a.s", "S", "\"2\"") + "," + E("a.n", "N", "2")), true, 2,
            {"a.s", "a.n"}, {2, 2}, 0},
        Doc{"ExtraKeysIgnored", List(R"({"bundleId": "a.x", "gameName": "X", "tag": 1, "price": [1, 2]})"), true, 1,
            {"a.x"}, {1}, 0},
        Doc{"NotJson", "{\"GameList\": [", false, 0, {}, {}, 1},
        Doc{"NoGameList", R"({"Games": []})", false, 0, {}, {}, 1},
        Doc{"GameListNotAnArray", R"({"GameList": {"a": 1}})", false, 0, {}, {}, 1},
        Doc{"TopLevelArray", R"([{"GameList": []}])", false, 0, {}, {}, 1},
        Doc{"EmptyList", List(""), true, 0, {}, {}, 0},
        Doc{"MissingKeysLeftOut",
            List(R"({"gameName": "A", "tag": 1}, {"bundleId": "a.b", "tag": 1}, {"bundleId": "a.c", "gameName": "C"})"),
            true, 3, {}, {}, 3},
        Doc{"WrongKinds",
            List(R"({"bundleId": 7, "gameName": "A", "tag": 1}, {"bundleId": "a.b", "gameName": ["B"], "tag": 1},)"
                 R"({"bundleId": "a.c", "gameName": "C", "tag": true}, 5, null)"),
            true, 5, {}, {}, 5},
        Doc{"TagsThatAreNotDecimalDigits",
            List(E("a.1", "A", "\"x2\"") + "," + E("a.2", "A", "-1") + "," + E("a.3", "A", "2.5") + "," +
                 E("a.4", "A", "\" 2\"") + "," + E("a.5", "A", "\"\"") + "," + E("a.6", "A", "99999999999") + "," +
                 E("a.7", "A", "\"2147483647\"")),
            true, 7, {"a.7"}, {2147483647}, 6},
        Doc{"UnsafeIconNamesLeftOut",
            List(E("a.1", "../../etc/passwd", "1") + "," + E("a.2", "dir/Icon", "1") + "," + E("a.3", ".hidden", "1") +
                 "," + E("a.4", "Ok_Icon-2.v1", "1")),
            true, 4, {"a.4"}, {1}, 3},
        Doc{"BadPackageIds", List(E("", "A", "1") + "," + E("has space", "A", "1") + "," + E("a.ok", "A", "1")), true,
            3, {"a.ok"}, {1}, 2},
        Doc{"TooDeep", R"({"GameList": [)" + std::string(100, '[') + std::string(100, ']') + "]}", false, 0, {}, {}, 1},
        Doc{"BracketsInsideStringsDoNotCountAsNesting",
            List(R"({"bundleId": "a.b", "gameName": "B", "tag": 1, "note": ")" + std::string(100, '[') + "\"}"), true,
            1, {"a.b"}, {1}, 0},
        Doc{"TooLarge", List(std::string(PlaynookDocument::kMaxBytes, ' ')), false, 0, {}, {}, 1}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(DocumentLimitsTest, EntriesBeyondTheLimitAreLeftOutWithOneLine) {
    std::string entries;
    // Five more than the limit, each of them valid, so the limit is the only reason to drop any.
    for (size_t i = 0; i < PlaynookDocument::kMaxEntries + 5; ++i)
        // Appended piece by piece: g++ 12 -O2 warns falsely (-Wrestrict) on a literal + a temporary string.
        entries.append(i ? "," : "").append(E("a.g" + std::to_string(i), "G", "1"));
    const PlaynookDocument doc = PlaynookDocument::Parse(List(entries));
    EXPECT_EQ(doc.entries().size(), PlaynookDocument::kMaxEntries);
    // The count still covers the whole list, so a caller can tell that some were cut.
    EXPECT_EQ(doc.gameListCount(), PlaynookDocument::kMaxEntries + 5);
    // The five dropped entries share one line, which keeps a huge list from filling the log.
    ASSERT_EQ(doc.problems().size(), 1u);
}

TEST(DocumentLimitsTest, ProblemLinesNameTheEntry) {
    const PlaynookDocument doc = PlaynookDocument::Parse(List(E("a.ok", "A", "1") + "," + E("a.bad", "B", "\"x\"")));
    ASSERT_EQ(doc.problems().size(), 1u);
    // Entries are numbered from 0: a.ok is entry 0 and a.bad is entry 1. Only this part of the
    // line is compared, so the rest of its wording may change.
    EXPECT_NE(doc.problems()[0].find("entry 1 (a.bad)"), std::string::npos) << doc.problems()[0];
}

} // namespace
