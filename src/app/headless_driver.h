// SPDX-License-Identifier: MIT
// The headless driver: runs the game scenes without a window in deterministic mode, one scripted step
// per line, printing what the script asks for. It is how end-to-end tests are written and how players'
// bug reports are replayed.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace app {

struct HeadlessOptions {
    std::string dataDir; // empty: the preference store stays in memory
    uint64_t seed = 1;
    int screenWidth = 1080, screenHeight = 1920;
    bool splash = false; // start in the splash scene, as the game does
    std::string appsDir; // desktop entries of the installed promoted games; empty: none installed
    std::string scene = "kick"; // the play style to start in: "kick", "bottle" or "runner"
    bool privacy = false; // show the consent panel when no consent is stored, as the window does
    std::string assetsDir; // the game's assets; empty: the packaged ones
    std::string contentDir; // the folder of the content documents; empty: the shipped ones
};

/// Runs the script read from `script`; writes the output lines to `out` and problems to `err`.
/// Returns the exit status: 0 when the script ran (or the game quit), 2 for a malformed step. A script's
/// opening lines (`recording`, `seed`, `screen`, `start`, ...) override these options.
int RunHeadless(const HeadlessOptions& options, std::istream& script, std::ostream& out, std::ostream& err);

} // namespace app
