// SPDX-License-Identifier: MIT
#include "framework/home_scene.h"

#include "engine/scene/scene_object.h"
#include "engine/core/static_reset.h"
#include "framework/z_button.h"
#include "framework/z_game_mgr.h"

namespace game {

// Maps the name of a released button to the overlay that ZGameMgr then shows; other names do
// nothing.
static engine::StaticReset s_reset([] { HomeScene::instance = nullptr; });

void HomeScene::OnDestroy() {
    // Another instance may have claimed the pointer in the meantime, so only its current holder
    // clears it.
    if (instance == this) instance = nullptr;
}

void HomeScene::OnButtonUp(ZButton& button) {
    if (!ZGameMgr::instance) return;
    const std::string& name = button.object().name();
    if (name == "btn_play") ZGameMgr::instance->ShowScene("GameScene");
    else if (name == "btn_shop") ZGameMgr::instance->ShowScene("ShopScene");
}

} // namespace game
