// SPDX-License-Identifier: MIT
// The desktop URL opener on SDL_OpenURL.
//
// Depends on: SDL 2.0.14 or later; on Linux, xdg-open and a desktop session to hand the address to.
// Cannot: open store links on a desktop unless something there handles market://, report whether a page
// actually appeared, or open anything Allowed refuses (files only inside the file root, links resolved).
#include "platform/url/sdl_url_opener.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "platform/url/url_encoding.h"

namespace engine {

namespace {

// The address as it may go in a log line: controls escaped, long ones cut short.
std::string Printable(std::string_view url) {
    constexpr size_t kMaxShown = 200;
    std::string out;
    for (char c : url.substr(0, kMaxShown)) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    if (url.size() > kMaxShown)
        out += "...";
    return out;
}

void Warn(const std::string& text) { Log::Warning(text); }

// For a file address: whether the file it names, links resolved, is a regular file inside `root`.
bool FileStaysInside(const std::string& url, const std::string& root) {
    namespace fs = std::filesystem;
    const auto path = PercentDecode(std::string_view(url).substr(7));
    if (!path) return false;
    std::error_code ec;
    const fs::path file = fs::canonical(*path, ec);
    if (ec || !fs::is_regular_file(file, ec)) return false;
    const fs::path base = fs::canonical(root, ec);
    if (ec) return false;
    const fs::path rel = file.lexically_relative(base);
    return !rel.empty() && *rel.begin() != "..";
}

} // namespace

bool SdlUrlOpener::Open(const std::string& url) {
    if (!Allowed(url)) {
        Warn("refusing to open '" + Printable(url) + "': only http, https and market links are opened" +
             (fileRoot().empty() ? std::string() : ", and files in " + fileRoot()));
        return false;
    }
    if (!IsOpenableUrl(url) && !FileStaysInside(url, fileRoot())) {
        Warn("refusing to open '" + Printable(url) + "': not a file in " + fileRoot());
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Warn("could not open '" + Printable(url) + "': " + SDL_GetError());
        return false;
    }
    return true;
}

} // namespace engine
