// SPDX-License-Identifier: MIT
#include "actors/csv_reader.h"

#include <stdexcept>

#include "engine/core/logger.h"

namespace game {

namespace {

bool IsBreak(char c) { return c == ',' || c == '\r' || c == '\n'; }

/// A quoted field starting at `open` (a double quote): the closing quote's index, or npos. The inside is
/// one or more of (a character other than a quote | two quotes); when the greedy run reaches the end of
/// the line, the last doubled quote after the first piece gives its first quote as the closing one.
size_t QuotedEnd(std::string_view s, size_t open) {
    size_t i = open + 1;
    size_t pieces = 0;
    size_t lastPairAfterFirst = std::string_view::npos;
    while (i < s.size()) {
        if (s[i] != '"') {
            ++i;
        } else if (i + 1 < s.size() && s[i + 1] == '"') {
            if (pieces > 0) lastPairAfterFirst = i;
            i += 2;
        } else {
            return pieces > 0 ? i : std::string_view::npos;
        }
        ++pieces;
    }
    return lastPairAfterFirst;
}

} // namespace

std::vector<std::string> CSVReader::SplitCsvLine(std::string_view line) {
    std::vector<std::string> fields;
    size_t pos = 0;
    while (pos < line.size()) {
        const char c = line[pos];
        if (IsBreak(c)) {
            // An empty field; a comma after it is consumed with it, a line break is stepped over.
            fields.emplace_back();
            ++pos;
            continue;
        }
        size_t next;
        if (c == '"') {
            const size_t close = QuotedEnd(line, pos);
            if (close != std::string_view::npos) {
                fields.emplace_back(line.substr(pos + 1, close - pos - 1));
                next = close + 1;
                if (next < line.size() && line[next] == ',') ++next;
                pos = next;
                continue;
            }
        }
        next = pos;
        while (next < line.size() && !IsBreak(line[next])) ++next;
        fields.emplace_back(line.substr(pos, next - pos));
        if (next < line.size() && line[next] == ',') ++next;
        pos = next;
    }
    return fields;
}

CSVReader::Grid CSVReader::SplitCsvGrid(std::string_view csvText) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (;;) {
        const size_t lf = csvText.find('\n', start);
        if (lf == std::string_view::npos) {
            lines.push_back(csvText.substr(start));
            break;
        }
        lines.push_back(csvText.substr(start, lf - start));
        start = lf + 1;
    }
    std::vector<std::vector<std::string>> split;
    split.reserve(lines.size());
    size_t width = 0;
    for (std::string_view l : lines) {
        split.push_back(SplitCsvLine(l));
        width = std::max(width, split.back().size());
    }
    // The grid is dense: many commas on one line and many lines would ask for more cells than memory holds.
    constexpr size_t kMaxCells = 4'000'000;
    if ((width + 1) > kMaxCells / (lines.size() + 1))
        throw std::length_error("a grid of " + std::to_string(width + 1) + " x " + std::to_string(lines.size() + 1) +
                                " cells is too large to read");
    Grid grid(width + 1, std::vector<std::optional<std::string>>(lines.size() + 1));
    for (size_t y = 0; y < split.size(); ++y)
        for (size_t x = 0; x < split[y].size(); ++x) {
            std::string cell;
            const std::string& f = split[y][x];
            for (size_t i = 0; i < f.size(); ++i) {
                cell.push_back(f[i]);
                if (f[i] == '"' && i + 1 < f.size() && f[i + 1] == '"') ++i;
            }
            grid[x][y] = std::move(cell);
        }
    return grid;
}

std::string CSVReader::GridText(const Grid& grid) {
    std::string text;
    const size_t columns = grid.size();
    const size_t rows = columns ? grid[0].size() : 0;
    for (size_t y = 0; y + 1 < rows; ++y) {
        for (size_t x = 0; x + 1 < columns; ++x) {
            if (grid[x][y]) text += *grid[x][y];
            text += '|';
        }
        text += '\n';
    }
    return text;
}

void CSVReader::DebugOutputGrid(const Grid& grid) { engine::Log::Info(GridText(grid)); }

std::string CSVReader::SizeLine(const Grid& grid) {
    return "size = " + std::to_string(grid.size()) + "," + std::to_string(grid.empty() ? 0 : grid[0].size());
}

void CSVReader::Start() {
    if (!csvFile) {
        engine::Log::Error("CSVReader: no comma-separated text is set");
        return;
    }
    try {
        const Grid grid = SplitCsvGrid(*csvFile);
        engine::Log::Info(SizeLine(grid));
        DebugOutputGrid(grid);
    } catch (const std::length_error& e) {
        engine::Log::Error(std::string("CSVReader: ") + e.what());
    }
}

} // namespace game
