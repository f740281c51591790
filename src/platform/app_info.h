// SPDX-License-Identifier: MIT
// Who the running app is: its package id and its persistent data folder.
#pragma once

#include <string>

namespace engine {

struct AppInfo {
    /// The app's package id, as the store and the system know it.
    std::string packageId = "org.tinbounce.game";
    /// The persistent data folder (no trailing slash); empty when the game keeps nothing on disk.
    std::string dataDir;
};

} // namespace engine
