// SPDX-License-Identifier: MIT
// The platform solver: throws the bottle at every platform of the table headless, for every hold time on
// a grid (and, for a platform that moves, after a range of waits), and reports which holds land.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "tools/level_solver.h"

namespace tools {

struct PlatformResult {
    int target = 0;       // the platform thrown at (numbered with the level + 1)
    bool moving = false;  // the target sweeps; each hold is tried after every wait of the grid
    std::vector<double> holds;  // real seconds
    std::vector<double> shares; // per hold: the share of waits (1 or 0 for a still platform) that land
    struct Window {
        double from, to, share;
    };
    std::vector<Window> windows() const;
};

struct BottleReport {
    std::vector<PlatformResult> platforms;
    long throws = 0;
    double seconds = 0;
};

/// Throws at the platforms; throws std::runtime_error when the content cannot be built.
BottleReport SolveBottle(const SolverOptions& options);
/// Prints the table of windows; returns the number of platforms no hold reaches.
int PrintBottleReport(const BottleReport& report, std::ostream& out);
/// The heat map: platforms top to bottom, hold times left to right, shaded by the share that lands.
bool WriteBottlePicture(const BottleReport& report, const std::string& path, std::string& error);

/// `tinbounce solve --scene bottle`.
int RunBottleSolveCommand(const SolverOptions& options, std::ostream& out, std::ostream& err);

} // namespace tools
