// SPDX-License-Identifier: MIT
// The makers' pages: like, follow and more games.
#pragma once

#include "framework/z_singleton.h"

namespace game {

class ZFollowUsMgr : public ZSingleton<ZFollowUsMgr> {
public:
    static constexpr const char* kTypeName = "ZFollowUsMgr";

    /// Copy of the stored "followus", read before the first frame; nothing consults it afterwards.
    int isFollowUs = 0;

    void Start() override;

    // Each opens one of ZGameMgr's link settings; no sound, no report.
    void MoreGames();
    void LikeUs();
    void FollowUs();
};

} // namespace game
