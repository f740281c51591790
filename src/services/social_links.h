// SPDX-License-Identifier: MIT
// The two steps the social managers share: a stored flag read with its default, and a link opened.
#pragma once

#include <string>

#include "framework/z_game_mgr.h"

namespace game {

/// Writes 0 under key when the store has none, then answers the stored value. The store is not saved.
int LoadSocialFlag(const std::string& key);

/// Opens the game manager's link setting through the open-URL seam, unchanged (an empty or refused address
/// is the seam's to turn down, with its warning). Without a game manager nothing is opened.
void OpenSocialLink(std::string ZGameMgr::*setting);

} // namespace game
