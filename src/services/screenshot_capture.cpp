// SPDX-License-Identifier: MIT
#include "services/screenshot_capture.h"

#include "engine/core/engine.h"
#include "engine/storage/file_ops.h"

namespace game {

// Turns a plain file name into a path in the data folder and requests a screenshot there, giving
// an empty string on failure. The returned path is a promise, so callers poll CaptureExists before
// using the picture.
std::string CaptureScreenshotIntoDataFolder(const std::string& fileName) {
    engine::Engine& e = engine::Engine::Current();
    const std::string& folder = e.platform().app().dataDir;
    if (folder.empty()) {
        engine::Log::Warning("share: no data folder to write the picture to; nothing shared");
        return {};
    }
    // Checked before the unlink below, so a name such as "../a.png" can't delete or write outside
    // the folder.
    if (fileName.empty() || fileName.find('/') != std::string::npos || fileName == "." || fileName == "..") {
        engine::Log::Warning("share: '" + fileName + "' is not a plain file name; nothing shared");
        return {};
    }
    const std::string path = folder + "/" + fileName;
    engine::FileOps files;
    files.MakeDirs(folder);
    files.Unlink(path);
    // A null renderer counts as a failed capture; by now the older file is already gone.
    if (!e.renderer() || !e.renderer()->CaptureScreenshot(path)) {
        engine::Log::Warning("share: the screen cannot be captured here; nothing shared");
        return {};
    }
    return path;
}

bool CaptureExists(const std::string& path) { return engine::FileOps().Exists(path); }

} // namespace game
