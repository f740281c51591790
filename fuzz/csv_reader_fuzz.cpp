// SPDX-License-Identifier: MIT
// Fuzz target: any bytes through the comma-separated reader. Checks the grid's shape promises too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "actors/csv_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const game::CSVReader::Grid grid = game::CSVReader::SplitCsvGrid(text);
    if (grid.empty()) std::abort(); // always one spare column
    size_t lines = 1;
    for (char c : text) lines += c == '\n';
    for (const auto& column : grid)
        if (column.size() != lines + 1) std::abort();
    // Every field is a piece of its line: no field can be longer than the text.
    for (const auto& column : grid)
        for (const auto& cell : column)
            if (cell && cell->size() > size) std::abort();
    (void)game::CSVReader::GridText(grid);
    (void)game::CSVReader::SizeLine(grid);
    return 0;
}
