// SPDX-License-Identifier: MIT
// A debugging aid: splits a comma-separated text into a grid of cells and logs it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/behaviour.h"

namespace game {

class CSVReader : public engine::Behaviour {
public:
    /// Cells indexed [column][row]; a cell no line filled is empty (none).
    using Grid = std::vector<std::vector<std::optional<std::string>>>;

    /// Editor-set: the comma-separated text to read.
    std::optional<std::string> csvFile;

    /// Splits, logs "size = C,R" and logs the grid.
    void Start() override;

    /// One spare column and one spare row beyond the widest line and the last line.
    static Grid SplitCsvGrid(std::string_view csvText);
    /// The fields of one line: empty (a comma or line break follows), quoted (doubled quotes and commas
    /// inside, kept as written), or a run of characters up to the next comma or line break.
    static std::vector<std::string> SplitCsvLine(std::string_view line);
    /// Every row and column but the spare ones, cells followed by "|", one line per row.
    static std::string GridText(const Grid& grid);
    static void DebugOutputGrid(const Grid& grid);
    /// "size = C,R" for a grid.
    static std::string SizeLine(const Grid& grid);
};

} // namespace game
