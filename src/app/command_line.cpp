// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <iostream>

#include "actors/csv_reader.h"
#include "app/headless_driver.h"
#include "content/scenes.h"
#include "app/windowed_game.h"
#include "tools/bottle_solver.h"
#include "tools/level_solver.h"

namespace app {

// Turns the program's arguments into one of four runs: the level solver, a CSV printout, a
// scripted headless session or the windowed game. RunCommandLine parses everything first and then
// tests for them in that order, so the first that applies wins and the options of the others are
// ignored. The helpers check or convert single values and report problems through their return
// value, and input refused after parsing ends with a message and code 2.
std::string ParseScreenSize(const std::string& text, int& w, int& h) {
    const std::string usage = "--screen takes WxH, for example 1080x1920";
    const auto x = text.find('x');
    if (x == std::string::npos) return usage;
    long long sides[2] = {0, 0};
    const std::string parts[2] = {text.substr(0, x), text.substr(x + 1)};
    for (int i = 0; i < 2; ++i) {
        const std::string& part = parts[i];
        // Digits only, so a sign, a space or a second x (1080x1920x2 leaves "1920x2") gets the
        // usage text, and stoll always has a number to read.
        if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos) return usage;
        // Too many digits for any screen: past the limit, without overflowing the reader.
        sides[i] = part.size() > 9 ? kMaxScreenSide + 1LL : std::stoll(part);
    }
    for (int i = 0; i < 2; ++i)
        if (sides[i] < 1 || sides[i] > kMaxScreenSide)
            return "--screen " + text + ": the " + (i == 0 ? "width" : "height") + " must be 1 to " +
                   std::to_string(kMaxScreenSide) + " pixels";
    // Written only once both sides have passed, so a refused text leaves the caller's values
    // untouched. The empty string returned means success.
    w = static_cast<int>(sides[0]);
    h = static_cast<int>(sides[1]);
    return "";
}

int ReadCsvCommand(const std::string& path, std::ostream& out, std::ostream& err) {
    // A debugging aid, so the limit only keeps a mistaken path (a disk image, a log) from eating memory.
    constexpr std::uintmax_t kLimit = 16u << 20;
    // With an error code, file_size reports a missing or unreadable path here instead of throwing.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        err << "cannot read " << path << ": " << ec.message() << "\n";
        return 2;
    }
    // Tested before the file is opened, so an oversized one is never loaded. Exactly 16777216
    // bytes is still accepted.
    if (size > kLimit) {
        err << path << " is " << size << " bytes; --read-csv reads at most " << kLimit << "\n";
        return 2;
    }
    // Binary mode hands the splitter the file's own line endings on platforms that would otherwise
    // translate them.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A file that has a size but cannot be opened leaves the stream failed without reaching its
    // end, and is caught here.
    if (!in && !in.eof()) {
        err << "cannot read " << path << "\n";
        return 2;
    }
    game::CSVReader::Grid grid;
    // Only a length error becomes a message; anything else thrown passes on to the caller.
    try {
        grid = game::CSVReader::SplitCsvGrid(text.str());
    } catch (const std::length_error& e) {
        err << path << ": " << e.what() << "\n";
        return 2;
    }
    out << game::CSVReader::SizeLine(grid) << "\n" << game::CSVReader::GridText(grid);
    return 0;
}

// An empty name stays empty, so that "no folder given" is not mistaken for the current one.
// Otherwise the path is worked out as text and need not exist: from /home/u, "saves/../data"
// becomes /home/u/data. If that fails, the name is used as given.
std::string AbsoluteDataDir(const std::string& dir) {
    if (dir.empty()) return dir;
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(dir, error);
    return error ? dir : full.lexically_normal().string();
}

int RunCommandLine(int argc, char** argv) {
    CLI::App cli{"Tinbounce: hold to wind the kicker back, release to kick the can into the hole on the pole."};
    // The parser writes straight into these variables, so their starting values are the defaults
    // for options left out.
    bool headless = false, splash = false, fullscreen = false, privacy = false;
    std::string dataDir, contentDir, screen = "1080x1920", script, scene = "kick", solveScene = "kick", appsDir;
    uint64_t seed = 1;
    cli.add_flag("--headless", headless, "Run without a window, driven by a script (see README)");
    cli.add_option("--data-dir", dataDir, "Folder of the saved game (headless default: kept in memory)");
    cli.add_option("--content", contentDir,
                   "Folder of the content documents (default: the shipped ones), such as a mod's copy");
    cli.add_option("--seed", seed, "Seed of the random source (headless)");
    cli.add_option("--screen", screen, "Screen size WxH in pixels (headless)");
    cli.add_option("--script", script, "Script of steps, '-' for standard input (headless)");
    cli.add_flag("--splash", splash, "Start in the splash scene (headless)");
    cli.add_flag("--privacy", privacy, "Show the consent panel when no consent is stored, as the window does (headless)");
    cli.add_option("--apps", appsDir, "Folder of desktop entries: the promoted games installed (headless; default none)");
    cli.add_flag("--fullscreen", fullscreen, "Start in full screen (F11 toggles)");
    std::string recordFile;
    cli.add_option("--record", recordFile,
                   "Record the session into FILE as a driver script when the game ends, with a picture of its "
                   "last frame beside it (window; F9 records into the data folder)");
    cli.add_option("--scene", scene, "Play style to start in: kick (default), bottle or runner")
        ->check(CLI::IsMember({"kick", "bottle", "runner"}));
    std::string csvFile;
    cli.add_option("--read-csv", csvFile, "Print the grid a comma-separated file splits into, and its size");
    tools::SolverOptions solve;
    std::string levels;
    CLI::App* solver = cli.add_subcommand("solve", "Play every level headless and report the hold times that score");
    solver->add_option("--levels", levels, "Levels A-B (default: the whole table)");
    solver->add_option("--step-ms", solve.stepMs, "Hold-time grid in milliseconds (default 50)")->check(CLI::Range(1, 6000));
    solver->add_option("--picture", solve.picture, "Write a PNG heat map here");
    solver->add_option("--workers", solve.workers, "Processes playing levels side by side (default: one per core)")
        ->check(CLI::Range(1, 256));
    solver->add_flag("--check-ramp", solve.checkRamp,
                     "Fail when a level's widest window is wider than the level before's by more than one step");
    // Has its own variable, apart from the play style's --scene. Only a --scene placed after the
    // word solve chooses the table, and runner is refused here.
    solver->add_option("--scene", solveScene, "kick (the level table, default) or bottle (the platform table)")
        ->check(CLI::IsMember({"kick", "bottle"}));
    // This macro returns from the function itself on a bad option or a request for help, so the
    // code below sees only arguments that passed their checks.
    CLI11_PARSE(cli, argc, argv);

    // True only when the solve subcommand was given.
    if (*solver) {
        if (!levels.empty()) {
            // "3-12" gives levels 3 to 12, and a single "5" gives 5 for both ends. Without
            // --levels the solver's own range stays as it was.
            const auto dash = levels.find('-');
            // stoi throws for a missing number as well as for one that is too large, so "3-" and
            // "-5" both end in the message below.
            try {
                solve.firstLevel = std::stoi(levels.substr(0, dash));
                solve.lastLevel = dash == std::string::npos ? solve.firstLevel : std::stoi(levels.substr(dash + 1));
            } catch (...) {
                std::cerr << "--levels takes A-B, for example 1-40\n";
                return 2;
            }
        }
        if (solveScene == "bottle") return tools::RunBottleSolveCommand(solve, std::cout, std::cerr);
        return tools::RunSolveCommand(solve, std::cout, std::cerr);
    }

    if (!csvFile.empty()) return ReadCsvCommand(csvFile, std::cout, std::cerr);

    if (headless) {
        HeadlessOptions options;
        options.dataDir = AbsoluteDataDir(dataDir);
        options.seed = seed;
        options.splash = splash;
        options.privacy = privacy;
        options.appsDir = appsDir;
        options.scene = scene;
        options.contentDir = contentDir;
        // The sizes go straight into the options. The text is checked even when it is the default,
        // and a bad one stops the run before any script is opened.
        if (const std::string why = ParseScreenSize(screen, options.screenWidth, options.screenHeight);
            !why.empty()) {
            std::cerr << why << "\n";
            return 2;
        }
        if (script.empty()) {
            std::cerr << "--headless needs --script FILE (or - for standard input)\n";
            return 2;
        }
        if (script == "-") return RunHeadless(options, std::cin, std::cout, std::cerr);
        // Keeps is_directory from throwing. It needs no check of its own, since a failed query
        // answers false and the stream test already covers a script that cannot be opened.
        std::error_code ec;
        std::ifstream in(script);
        // A folder opens as a stream but holds no lines: it is no script.
        if (!in || std::filesystem::is_directory(script, ec)) {
            std::cerr << "cannot read the script " << script << "\n";
            return 2;
        }
        return RunHeadless(options, in, std::cout, std::cerr);
    }
    // Only the settings copied here reach the window; --seed, --screen, --script, --splash,
    // --privacy and --apps have no effect without --headless.
    WindowedOptions windowed;
    windowed.dataDir = AbsoluteDataDir(dataDir);
    windowed.fullscreen = fullscreen;
    windowed.scene = scene;
    windowed.recordFile = recordFile;
    windowed.contentDir = contentDir;
    return RunWindowed(windowed);
}

} // namespace app
