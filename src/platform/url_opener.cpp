// SPDX-License-Identifier: MIT
// The allow-list of addresses the game hands to the system.
#include "platform/url_opener.h"

#include <algorithm>

namespace engine {

namespace {

// The scheme before "://", lower-cased; empty when url has none.
std::string SchemeOf(std::string_view url) {
    size_t end = url.find("://");
    if (end == std::string_view::npos)
        return {};
    std::string scheme;
    for (char c : url.substr(0, end))
        scheme += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    return scheme;
}

} // namespace

bool IsOpenableUrl(std::string_view url) {
    for (char c : url) {
        auto byte = static_cast<unsigned char>(c);
        // Printable ASCII only: no spaces, controls or raw UTF-8 that a handler might read differently.
        if (byte <= 0x20 || byte >= 0x7F)
            return false;
    }
    std::string scheme = SchemeOf(url);
    std::string_view rest = url.substr(std::min(url.size(), scheme.size() + 3));
    if (scheme == "http" || scheme == "https") {
        std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
        if (size_t at = host.rfind('@'); at != std::string_view::npos)
            host.remove_prefix(at + 1);
        return !host.empty() && host.front() != ':';
    }
    if (scheme == "market")
        return !rest.empty();
    return false;
}

} // namespace engine
