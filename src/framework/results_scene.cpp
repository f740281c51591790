// SPDX-License-Identifier: MIT
#include "framework/results_scene.h"

#include "engine/scene/scene_object.h"
#include "engine/core/static_reset.h"
#include "framework/z_button.h"
#include "framework/z_game_mgr.h"

namespace game {

// Leads from the results to the home overlay, not straight into a game, when btn_play is released.
static engine::StaticReset s_reset([] { ResultsScene::instance = nullptr; });

void ResultsScene::OnDestroy() {
    // Guards a later instance's registration against this one's late destruction.
    if (instance == this) instance = nullptr;
}

void ResultsScene::OnButtonUp(ZButton& button) {
    if (ZGameMgr::instance && button.object().name() == "btn_play") ZGameMgr::instance->ShowScene("HomeScene");
}

} // namespace game
