// SPDX-License-Identifier: MIT
// The cross-promotion manager's entry point, kept for controls bound to it; the panel does the work.
#pragma once

#include "framework/z_singleton.h"

namespace game {

class ZCrossPromoMgr : public ZSingleton<ZCrossPromoMgr> {
public:
    static constexpr const char* kTypeName = "ZCrossPromoMgr";

    void ShowCrossPromo() {}
};

} // namespace game
