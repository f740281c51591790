// SPDX-License-Identifier: MIT
// The game in a desktop window: the splash, then the game scene, with sound where a device exists.
#pragma once

#include <string>

namespace app {

struct WindowedOptions {
    std::string dataDir; // empty: the platform's folder for saved games
    bool fullscreen = false;
    std::string contentDir; // the folder of the content documents; empty: the shipped ones
    /// "kick" opens with the splash, "bottle" and "runner" go straight to their scene.
    std::string scene = "kick";
    int width = 540, height = 960;
    /// Where the session's recording goes when the game ends (a driver script, and a picture of its last
    /// frame beside it with the extension .png); empty: only F9 records.
    std::string recordFile;
};

/// Plays until the window closes or the game quits; returns the exit status.
int RunWindowed(const WindowedOptions& options);

} // namespace app
