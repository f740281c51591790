// SPDX-License-Identifier: MIT
// What a screenshot share carries besides the picture (content: share in services.json).
#pragma once

#include <string>

namespace game {

struct ShareSettings {
    std::string chooserText = "Select sharing app";
    std::string mimeType = "image/png";
    /// The runtime permission asked for before the share control shares.
    std::string permission = "android.permission.WRITE_EXTERNAL_STORAGE";
    /// Game seconds between two looks for the finished capture.
    float pollSeconds = 0.5f;

    /// The settings in use; the game scene's builder sets them from content.
    static ShareSettings& inUse() {
        static ShareSettings settings;
        return settings;
    }
};

} // namespace game
