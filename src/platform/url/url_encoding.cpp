// SPDX-License-Identifier: MIT
#include "platform/url/url_encoding.h"

namespace engine {

namespace {
// Takes either letter case, so 'a' and 'A' both give 10; -1 marks anything that is not a hex
// digit.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

std::string PercentEncode(std::string_view text, std::string_view keep) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        // A NUL is encoded even when `keep` contains it.
        if (unreserved || (c != '\0' && keep.find(c) != std::string_view::npos)) {
            out += c;
        } else {
            // Unsigned, so that a UTF-8 byte cannot give a negative index: 0xC3 becomes "%C3".
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

std::optional<std::string> PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // A digit past the end counts as invalid, so text ending in "%" or "%4" fails as a whole.
        const int hi = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
        const int lo = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        // Steps over both digits, so decoded output is not decoded again: "%2541" gives "%41", not
        // "A".
        i += 2;
    }
    return out;
}

} // namespace engine
