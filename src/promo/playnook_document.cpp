// SPDX-License-Identifier: MIT
#include "promo/playnook_document.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {

/// Deepest bracket nesting outside strings; stops counting once past `limit`.
int NestingDepth(std::string_view text, int limit) {
    // Example: {"a":["["]} gives 2, since the bracket inside the string is not counted.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            // An unmatched closer can take depth below zero. The parser rejects such text at that
            // closer, before it reaches anything nested after it.
            --depth;
        }
    }
    return deepest;
}

// An empty string passes, so the caller tests for that first.
bool PrintableAscii(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E) return false;
    return true;
}

// The name becomes part of a resource path: without '/' it cannot leave the icon folder, and
// refusing a leading '.' rules out "." and "..".
bool SafeIconName(const std::string& s) {
    if (s.empty() || s.size() > 64 || s.front() == '.') return false;
    for (char c : s) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

/// Reads one game of the list into `entry`; returns why it is left out, or "" when it is good. `where`
/// gains the game's id once it is known, so later faults name the game.
std::string ReadEntry(const nlohmann::json& e, std::string& where, PlaynookDocument::Entry& entry) {
    if (!e.is_object())
        return "not an object";
    const auto id = e.find("bundleId");
    if (id == e.end() || !id->is_string())
        return "\"bundleId\" is missing or not a string";
    // entry is filled as the checks go, so after a fault it may be half set; Parse then discards
    // it.
    entry.bundleId = id->get<std::string>();
    if (entry.bundleId.empty() || entry.bundleId.size() > 255 || !PrintableAscii(entry.bundleId))
        return "\"bundleId\" must be 1 to 255 printable characters without spaces";
    where += " (" + entry.bundleId + ")";
    const auto name = e.find("gameName");
    if (name == e.end() || !name->is_string() || !SafeIconName(name->get<std::string>()))
        return "\"gameName\" must be an icon name of letters, digits, '_', '-' and '.'";
    entry.gameName = name->get<std::string>();
    const auto tag = e.find("tag");
    // The tag is read from its text form: a whole JSON number and a string of digits read alike.
    std::string tagText;
    // A missing tag, a fraction such as 1.0 or another type leaves tagText empty, and -1 becomes
    // "-1"; ParseTag refuses both.
    if (tag != e.end() && tag->is_string())
        tagText = tag->get<std::string>();
    else if (tag != e.end() && (tag->is_number_unsigned() || tag->is_number_integer()))
        tagText = tag->dump();
    if (!PlaynookDocument::ParseTag(tagText, entry.tag))
        return "\"tag\" must be a whole number from 0, as a number or a string of digits";
    return {};
}

} // namespace

bool PlaynookDocument::ParseTag(std::string_view text, int32_t& tag) {
    // Ten digits reach at most 9999999999, which fits int64_t, so the sum below cannot overflow
    // before the INT32_MAX test. 2147483648 fails there, "007" reads as 7, and tag is untouched on
    // failure.
    if (text.empty() || text.size() > 10) return false;
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v > INT32_MAX) return false;
    tag = static_cast<int32_t>(v);
    return true;
}

PlaynookDocument PlaynookDocument::Parse(std::string_view text) {
    PlaynookDocument doc;
    if (text.size() > kMaxBytes) {
        doc.problems_.push_back("the document is " + std::to_string(text.size()) + " bytes, more than the " +
                                std::to_string(kMaxBytes) + " allowed");
        return doc;
    }
    // This must come before the parse, which is what the depth limit protects.
    if (NestingDepth(text, kMaxDepth) > kMaxDepth) {
        doc.problems_.push_back("the document nests deeper than " + std::to_string(kMaxDepth) + " levels");
        return doc;
    }
    // The last argument turns exceptions off: bad JSON comes back as a discarded value.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        doc.problems_.push_back("the document is not JSON");
        return doc;
    }
    // contains comes before operator[], because looking up an absent key in a const object is
    // undefined in this library.
    if (!root.is_object() || !root.contains("GameList") || !root["GameList"].is_array()) {
        doc.problems_.push_back("the document has no \"GameList\" array");
        return doc;
    }
    const nlohmann::json& list = root["GameList"];
    doc.hasGameList_ = true;
    // Counted before any entry is judged, so it includes those left out below.
    doc.gameListCount_ = list.size();
    for (size_t i = 0; i < list.size(); ++i) {
        // The limit counts usable entries, so faulty ones do not use it up.
        if (doc.entries_.size() == kMaxEntries) {
            doc.problems_.push_back("entries from " + std::to_string(i) + " on left out: at most " +
                                    std::to_string(kMaxEntries) + " games are shown");
            break;
        }
        std::string where = "entry " + std::to_string(i);
        Entry entry;
        // ReadEntry extends where, giving lines such as: entry 4 (com.example.a): "tag" must be
        // ...; left out.
        if (const std::string fault = ReadEntry(list[i], where, entry); !fault.empty()) {
            doc.problems_.push_back(where + ": " + fault + "; left out");
            continue;
        }
        doc.entries_.push_back(std::move(entry));
    }
    return doc;
}

} // namespace game
