// SPDX-License-Identifier: MIT
#include "framework/pause_scene.h"

#include "engine/scene/scene_object.h"
#include "engine/core/static_reset.h"
#include "framework/z_button.h"
#include "framework/z_game_mgr.h"

namespace game {

// Hands control back to the game overlay when the play button is released, and ignores other
// buttons.
static engine::StaticReset s_reset([] { PauseScene::instance = nullptr; });

void PauseScene::OnDestroy() {
    // Clearing unconditionally would wipe out an instance that registered later.
    if (instance == this) instance = nullptr;
}

void PauseScene::OnButtonUp(ZButton& button) {
    if (ZGameMgr::instance && button.object().name() == "btn_play") ZGameMgr::instance->ShowScene("GameScene");
}

} // namespace game
