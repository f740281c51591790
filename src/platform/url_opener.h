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

class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    /// Hands url to the system's browser or store. False when url is refused by IsOpenableUrl (logged as a
    /// warning) or the system could not open it; true means it was handed over, not that a page showed.
    virtual bool Open(const std::string& url) = 0;
};

} // namespace engine
