// SPDX-License-Identifier: MIT
// Asking the renderer for a picture of the screen in the data folder.
#pragma once

#include <string>

namespace game {

/// The full path `fileName` takes in the persistent data folder, after asking the renderer to write the
/// next frame there (an older file of that name is removed first, so a wait for the file never sees a
/// stale picture). Empty, with a warning, when there is no data folder or the renderer cannot capture:
/// then nothing is to be shared.
std::string CaptureScreenshotIntoDataFolder(const std::string& fileName);
/// Whether a file exists at `path`.
bool CaptureExists(const std::string& path);

} // namespace game
