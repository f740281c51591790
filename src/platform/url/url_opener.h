// SPDX-License-Identifier: MIT
// The game's seam to the system's browser and store app.
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Whether url may be handed to the system: an http:// or https:// address with a host, or a store link
/// (market://...), in printable ASCII without spaces. Anything else (file:, javascript:, data:, relative or
/// empty addresses, control characters) is refused. Scheme case does not matter.
bool IsOpenableUrl(std::string_view url);

/// Whether url is a file:// address (printable ASCII, percent escapes allowed) of something inside the
/// absolute folder `root`: no "." or ".." steps, no empty steps, nothing outside, never the folder itself.
/// False whenever `root` is empty or relative. Symbolic links are the opener's to resolve.
bool IsOpenableFileUrl(std::string_view url, std::string_view root);

class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    /// The only folder whose files may be opened (file:// addresses, for pictures the game wrote); empty,
    /// the default, opens no files.
    void SetFileRoot(std::string root) { fileRoot_ = std::move(root); }
    const std::string& fileRoot() const { return fileRoot_; }
    /// IsOpenableUrl, or IsOpenableFileUrl under the file root.
    bool Allowed(std::string_view url) const { return IsOpenableUrl(url) || IsOpenableFileUrl(url, fileRoot_); }

    /// Hands url to the system's browser, store or viewer. False when url is refused by Allowed (logged as a
    /// warning) or the system could not open it; true means it was handed over, not that a page showed.
    virtual bool Open(const std::string& url) = 0;

private:
    std::string fileRoot_;
};

} // namespace engine
