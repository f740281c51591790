// SPDX-License-Identifier: MIT
// What both solve commands do around their solver: solve, print the table, draw the heat map when one is
// asked for, and say on the error stream what failed.
#pragma once

#include <exception>
#include <ostream>
#include <string>

#include "tools/level_solver.h"

namespace tools {

/// Fills `report` with `solve(options)`, prints it with `print` and, when `options.picture` names a file,
/// draws it there with `draw`. Returns what `print` returns (the rows nothing reaches), or -1 after
/// writing "solve: ..." to `err` when solving throws or the picture cannot be written.
template <class Report>
int SolvePrintAndDraw(const SolverOptions& options, std::ostream& out, std::ostream& err, Report& report,
                      Report (*solve)(const SolverOptions&), int (*print)(const Report&, std::ostream&),
                      bool (*draw)(const Report&, const std::string& path, std::string& error)) {
    try {
        report = solve(options);
    } catch (const std::exception& e) {
        err << "solve: " << e.what() << "\n";
        return -1;
    }
    const int missed = print(report, out);
    if (!options.picture.empty()) {
        std::string error;
        if (!draw(report, options.picture, error)) {
            err << "solve: cannot write " << options.picture << ": " << error << "\n";
            return -1;
        }
    }
    return missed;
}

} // namespace tools
