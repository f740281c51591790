// SPDX-License-Identifier: MIT
// Fuzz target: the promoted-games document reader takes any bytes without crashing, and every entry it
// hands out keeps the rules the panel relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "promo/playnook_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const game::PlaynookDocument doc = game::PlaynookDocument::Parse(text);
    if (doc.entries().size() > game::PlaynookDocument::kMaxEntries) std::abort();
    if (doc.entries().size() > doc.gameListCount()) std::abort();
    if (!doc.hasGameList() && (!doc.entries().empty() || doc.problems().empty())) std::abort();
    for (const auto& e : doc.entries()) {
        if (e.tag < 0 || e.bundleId.empty() || e.gameName.empty()) std::abort();
        if (e.gameName.find('/') != std::string::npos || e.gameName.front() == '.') std::abort();
    }
    return 0;
}
