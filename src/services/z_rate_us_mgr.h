// SPDX-License-Identifier: MIT
// The rate link: sends the player to the game's page in the app store.
#pragma once

#include "framework/z_singleton.h"

namespace game {

class ZRateUsMgr : public ZSingleton<ZRateUsMgr> {
public:
    static constexpr const char* kTypeName = "ZRateUsMgr";

    /// Copy of the stored "rateus", read before the first frame; nothing consults it afterwards.
    int isRateUs = 0;

    void Start() override;

    /// Opens the game's store page (ZGameMgr's RATEUS_URL_ANDROID). No sound, no report.
    void RateUs();
};

} // namespace game
