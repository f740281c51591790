// SPDX-License-Identifier: MIT
// What the game scene asks of the live shop panel. The shop implements it (ShopScene, economy/shop_scene.h),
// which stands above gameplay/; the game scene only knows it through this.
#pragma once

namespace game {

class ShopPanel {
public:
    /// The shop on screen now, if one was built.
    static inline ShopPanel* live = nullptr;

    virtual ~ShopPanel() = default;
    /// Redraws every entry from the store; `isNormal` false shows the unlock-now banner.
    virtual void SetupScene(bool isNormal, bool isUnlock) = 0;
};

} // namespace game
