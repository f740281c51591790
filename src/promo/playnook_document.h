// SPDX-License-Identifier: MIT
// The promoted-games document ("Playnook/GameData"): JSON holding a "GameList" array of entries with
// "bundleId", "gameName" and "tag". The document is outside data: whatever it holds, reading it never
// throws; what cannot be used is named in one problem line each and left out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class PlaynookDocument {
public:
    struct Entry {
        std::string bundleId;
        std::string gameName;
        int32_t tag = 0;
    };

    /// Larger documents are refused whole: the list is a few dozen games, not megabytes.
    static constexpr size_t kMaxBytes = 256 * 1024;
    /// Entries beyond this many are left out (with one problem line).
    static constexpr size_t kMaxEntries = 200;
    /// Deeper nesting is refused before parsing, so no document can exhaust the stack.
    static constexpr int kMaxDepth = 32;

    /// Reads `text`. An entry is used when "bundleId" is a non-empty string of printable ASCII of at most
    /// 255 bytes, "gameName" a non-empty string of letters, digits, '_', '-' and '.' (not starting with
    /// '.') of at most 64 bytes, and "tag" a JSON whole number or a string of decimal digits, 0 to 2^31-1.
    static PlaynookDocument Parse(std::string_view text);

    /// The document held a "GameList" array.
    bool hasGameList() const { return hasGameList_; }
    /// Elements of the "GameList" array, usable or not (the counter's denominator counts them).
    size_t gameListCount() const { return gameListCount_; }
    /// The usable entries, in document order.
    const std::vector<Entry>& entries() const { return entries_; }
    /// One line per fault: the document's, or an entry's (naming its index and, when known, its id).
    const std::vector<std::string>& problems() const { return problems_; }

    /// The tag rule: a text of 1 to 10 decimal digits within int32; false for anything else.
    static bool ParseTag(std::string_view text, int32_t& tag);

private:
    bool hasGameList_ = false;
    size_t gameListCount_ = 0;
    std::vector<Entry> entries_;
    std::vector<std::string> problems_;
};

} // namespace game
