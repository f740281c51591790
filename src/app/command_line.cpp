// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>

#include "app/headless_driver.h"
#include "app/windowed_game.h"
#include "tools/level_solver.h"

namespace app {

namespace {

bool ParseScreen(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    try {
        size_t a = 0, b = 0;
        w = std::stoi(text.substr(0, x), &a);
        h = std::stoi(text.substr(x + 1), &b);
        return a == x && b == text.size() - x - 1 && w > 0 && h > 0 && w <= 16384 && h <= 16384;
    } catch (...) {
        return false;
    }
}

} // namespace

int RunCommandLine(int argc, char** argv) {
    CLI::App cli{"Tinbounce: hold to wind the kicker back, release to kick the can into the hole on the pole."};
    bool headless = false, splash = false, fullscreen = false;
    std::string dataDir, screen = "1080x1920", script, appsDir;
    uint64_t seed = 1;
    cli.add_flag("--headless", headless, "Run without a window, driven by a script (see README)");
    cli.add_option("--data-dir", dataDir, "Folder of the saved game (headless default: kept in memory)");
    cli.add_option("--seed", seed, "Seed of the random source (headless)");
    cli.add_option("--screen", screen, "Screen size WxH in pixels (headless)");
    cli.add_option("--script", script, "Script of steps, '-' for standard input (headless)");
    cli.add_flag("--splash", splash, "Start in the splash scene (headless)");
    cli.add_option("--apps", appsDir, "Folder of desktop entries: the promoted games installed (headless; default none)");
    cli.add_flag("--fullscreen", fullscreen, "Start in full screen (F11 toggles)");
    tools::SolverOptions solve;
    std::string levels;
    CLI::App* solver = cli.add_subcommand("solve", "Play every level headless and report the hold times that score");
    solver->add_option("--levels", levels, "Levels A-B (default: the whole table)");
    solver->add_option("--step-ms", solve.stepMs, "Hold-time grid in milliseconds (default 50)")->check(CLI::Range(1, 6000));
    solver->add_option("--picture", solve.picture, "Write a PNG heat map here");
    CLI11_PARSE(cli, argc, argv);

    if (*solver) {
        if (!levels.empty()) {
            const auto dash = levels.find('-');
            try {
                solve.firstLevel = std::stoi(levels.substr(0, dash));
                solve.lastLevel = dash == std::string::npos ? solve.firstLevel : std::stoi(levels.substr(dash + 1));
            } catch (...) {
                std::cerr << "--levels takes A-B, for example 1-40\n";
                return 2;
            }
        }
        return tools::RunSolveCommand(solve, std::cout, std::cerr);
    }

    if (headless) {
        HeadlessOptions options;
        options.dataDir = dataDir;
        options.seed = seed;
        options.splash = splash;
        options.appsDir = appsDir;
        if (!ParseScreen(screen, options.screenWidth, options.screenHeight)) {
            std::cerr << "--screen takes WxH, for example 1080x1920\n";
            return 2;
        }
        if (script.empty()) {
            std::cerr << "--headless needs --script FILE (or - for standard input)\n";
            return 2;
        }
        if (script == "-") return RunHeadless(options, std::cin, std::cout, std::cerr);
        std::ifstream in(script);
        if (!in) {
            std::cerr << "cannot read the script " << script << "\n";
            return 2;
        }
        return RunHeadless(options, in, std::cout, std::cerr);
    }
    WindowedOptions windowed;
    windowed.dataDir = dataDir;
    windowed.fullscreen = fullscreen;
    return RunWindowed(windowed);
}

} // namespace app
