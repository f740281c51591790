// SPDX-License-Identifier: MIT
// An overlay scene that switches overlays by the name of the button released on it.
#pragma once

#include "framework/z_game_scene.h"

namespace game {

class PauseScene : public ZGameScene {
public:
    static inline PauseScene* instance = nullptr;
    void Awake() override { instance = this; }
    void OnDestroy() override;
    /// "btn_play" goes back to the game.
    void OnButtonUp(ZButton& button) override;
    void OnButtonDown(ZButton&) override {}
};

} // namespace game
