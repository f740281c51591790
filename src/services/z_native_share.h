// SPDX-License-Identifier: MIT
// Builds and starts Android's share intent through the Java bridge.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace game {

/// No state, never instantiated. Errors of the Java side (a missing file provider, a file outside its
/// root) propagate as engine::JavaException; every Java reference taken is released either way.
class ZNativeShare {
public:
    ZNativeShare() = delete;

    /// Shares one file.
    static void Share(const std::string& body, const std::string& filePath, const std::string& url,
                      const std::string& subject, const std::string& mimeType, bool chooser,
                      const std::string& chooserText);
    /// Shares a list of files: only the first is attached.
    static void ShareMultiple(const std::string& body, const std::vector<std::string>& filePaths,
                              const std::string& url, const std::string& subject, const std::string& mimeType,
                              bool chooser, const std::string& chooserText);
    /// Builds and starts the intent. A non-empty `url` is the stream and the paths are ignored; no paths
    /// (nullopt) attach nothing. Note the order: subject second, paths fourth.
    static void ShareAndroid(const std::string& body, const std::string& subject, const std::string& url,
                             const std::optional<std::vector<std::string>>& filePaths,
                             const std::string& mimeType, bool chooser, const std::string& chooserText);
};

} // namespace game
