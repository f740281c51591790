// SPDX-License-Identifier: MIT
// The allow-list of addresses the game hands to the system.
#include "platform/url/url_opener.h"

#include <algorithm>

#include "platform/url/url_encoding.h"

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

bool IsOpenableFileUrl(std::string_view url, std::string_view root) {
    if (root.empty() || root.front() != '/') return false;
    for (char c : url) {
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F) return false;
    }
    if (SchemeOf(url) != "file") return false;
    // file:///path only: no host part, no query or fragment a viewer might read differently.
    std::string_view rest = url.substr(7);
    if (rest.empty() || rest.front() != '/' || rest.find_first_of("?#") != std::string_view::npos) return false;
    const auto path = PercentDecode(rest);
    if (!path || path->find('\0') != std::string::npos) return false;
    std::string base(root);
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    if (path->size() <= base.size() + 1 || path->compare(0, base.size(), base) != 0 || (*path)[base.size()] != '/')
        return false;
    // Every step below the root must be a plain name.
    std::string_view below = std::string_view(*path).substr(base.size() + 1);
    size_t start = 0;
    while (start <= below.size()) {
        const size_t end = std::min(below.find('/', start), below.size());
        const std::string_view step = below.substr(start, end - start);
        if (step.empty() || step == "." || step == "..") return false;
        start = end + 1;
    }
    return true;
}

} // namespace engine
