// SPDX-License-Identifier: MIT
// One promoted game as the panel knows it.
#pragma once

#include <cstdint>
#include <string>

namespace game {

/// A promoted game: its package id, its icon's name, whether it was found installed at the last check and
/// its tag (0 featured; 1 and above a listed game and its badge style; 3 not in the store; -1 the store
/// check found it there or could not tell).
struct PlaynookData {
    std::string BundleId;
    std::string GameName;
    bool isInstalled = false;
    int32_t Tag = 0;

    PlaynookData() = default;
    PlaynookData(std::string _BundleId, std::string _GameName, bool _isInstalled, int32_t _Tag)
        : BundleId(std::move(_BundleId)), GameName(std::move(_GameName)), isInstalled(_isInstalled), Tag(_Tag) {}
};

} // namespace game
