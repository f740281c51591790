// SPDX-License-Identifier: MIT
// The comma-separated reader: fields of a line, the grid with its spare column and row, what it logs.
#include <gtest/gtest.h>

#include "actors/csv_reader.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"
#include "test_support.h"

namespace {

using game::CSVReader;
using Fields = std::vector<std::string>;

// Checks the reader in three layers: the fields of one line, the grid built from whole texts, and
// what the component logs at start-up. The grid is indexed by column first, then row, and has one
// spare column and one spare row beyond the data. SizeLine counts the spares while GridText leaves
// them out, which explains the expected numbers.
struct LineCase {
    const char* name;
    std::string line;
    Fields fields;
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class CsvLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(CsvLine, Splits) { EXPECT_EQ(CSVReader::SplitCsvLine(GetParam().line), GetParam().fields); }

// A comma ends a field, so "a," yields one field and ",a" yields two. Quotes are stripped when
// they enclose a field, and doubled ones inside stay doubled at this stage; SplitCsvGrid is what
// halves them.
INSTANTIATE_TEST_SUITE_P(
    Lines, CsvLine,
    ::testing::Values(LineCase{"quoted_comma_and_empty", "a,\"b,c\",,d", {"a", "b,c", "", "d"}},
                      LineCase{"doubled_quotes_kept", "\"x\"\"y\",z", {"x\"\"y", "z"}},
                      LineCase{"empty_line", "", {}}, LineCase{"trailing_comma", "a,", {"a"}},
                      LineCase{"leading_comma", ",a", {"", "a"}}, LineCase{"only_commas", ",,", {"", ""}},
                      LineCase{"carriage_return_is_a_field", "a,b\r", {"a", "b", ""}},
                      LineCase{"unbalanced_quote_is_plain", "\"ab,c", {"\"ab", "c"}},
                      LineCase{"empty_quotes_are_plain", "\"\",a", {"\"\"", "a"}},
                      LineCase{"quote_ends_at_last_pair", "\"a\"\"", {"a", "\""}},
                      LineCase{"quote_inside_plain", "a\"b,c", {"a\"b", "c"}},
                      LineCase{"binary", std::string("\x01\xff\0z", 4), {std::string("\x01\xff\0z", 4)}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(CsvGrid, SizesIncludeTheSpareColumnAndRowAndPairsOfQuotesBecomeOne) {
    const CSVReader::Grid grid = CSVReader::SplitCsvGrid("a,b,c\n\"q\"\"t\",e");
    // Three fields plus the spare make four columns, and two lines plus the spare make three rows.
    ASSERT_EQ(grid.size(), 4u);
    ASSERT_EQ(grid[0].size(), 3u);
    EXPECT_EQ(CSVReader::SizeLine(grid), "size = 4,3");
    EXPECT_EQ(grid[0][1], "q\"t");
    EXPECT_EQ(grid[2][0], "c");
    EXPECT_FALSE(grid[2][1].has_value()) << "the short line leaves its cell empty";
    EXPECT_FALSE(grid[3][0].has_value());
    // The second row ends in two bars because its missing third cell prints as empty text.
    EXPECT_EQ(CSVReader::GridText(grid), "a|b|c|\nq\"t|e||\n");
}

TEST(CsvGrid, EmptyTextAndTrailingLineFeed) {
    // Empty text still counts as one line without fields: 0 + 1 columns and 1 + 1 rows.
    EXPECT_EQ(CSVReader::SizeLine(CSVReader::SplitCsvGrid("")), "size = 1,2");
    EXPECT_EQ(CSVReader::GridText(CSVReader::SplitCsvGrid("")), "\n");
    const auto grid = CSVReader::SplitCsvGrid("a\n");
    // The line feed starts a second, empty line, so there are 2 + 1 rows and 1 + 1 columns.
    EXPECT_EQ(CSVReader::SizeLine(grid), "size = 2,3") << "the empty last line counts";
}

TEST(CsvGrid, AGridTooLargeForMemoryIsRefused) {
    // 3000 fields on one line and 3000 lines: nine million cells.
    const std::string text = std::string(2999, ',') + std::string(2999, '\n');
    EXPECT_THROW(CSVReader::SplitCsvGrid(text), std::length_error);
    // This text needs 1001 columns by 1002 rows, about a million cells, and is still accepted.
    EXPECT_NO_THROW(CSVReader::SplitCsvGrid(std::string(1000, ',') + std::string(1000, '\n')));
}

TEST(CsvReaderBehaviour, LogsTheSizeAndTheGridOrOneErrorWithoutText) {
    engine::Engine e{testing_support::QuietConfig()};
    auto& reader = e.scenes().CreateObject("Csv").AddComponent<CSVReader>();
    reader.csvFile = "1,2\n3";
    auto& empty = e.scenes().CreateObject("NoCsv").AddComponent<CSVReader>();
    (void)empty;
    // One frame runs the start-up of both readers, the one with text and the one without.
    e.Frame(1.0 / 60);
    // Two fields and two lines, each with its spare, give 3,3.
    EXPECT_TRUE(testing_support::Logged(e, engine::LogLevel::INFO, "size = 3,3"));
    EXPECT_TRUE(testing_support::Logged(e, engine::LogLevel::INFO, "1|2|\n3||\n"));
    EXPECT_TRUE(testing_support::Logged(e, engine::LogLevel::ERROR, "CSVReader: no comma-separated text is set"));
}

} // namespace
