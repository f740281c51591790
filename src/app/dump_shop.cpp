// SPDX-License-Identifier: MIT
#include "app/dump_shop.h"

#include "app/state_dump.h"
#include "economy/shop_scene.h"
#include "economy/sound_switch.h"
#include "engine/core/engine.h"
#include "gameplay/economy_prefs.h"
#include "gameplay/game_scene.h"

namespace app {

void DumpShop(engine::Engine& engine, nlohmann::ordered_json& j) {
    game::GameScene* gs = game::GameScene::instance;
    if (!gs)
        return;
    j["price"] = gs->GetCurrentShopPrice();
    // As the shop reads them: owned is a stored flag above 0.
    auto owned = [&](size_t count, auto key) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (size_t i = 0; i < count; ++i)
            list.push_back(engine.prefs().GetInt(key(static_cast<int>(i))) > 0 ? 1 : 0);
        return list;
    };
    j["owned_chars"] = owned(gs->m_listShopBirds.size(), game::EconomyPrefs::CharacterKey);
    j["owned_balls"] = owned(10, game::EconomyPrefs::BallKey);
    j["selected_char"] = gs->m_currentBird;
    // The switch is the one writer of the sound pool's mute.
    j["muted"] = game::SoundSwitch::instance && game::SoundSwitch::instance->muted();
    if (j.contains("shown")) {
        const game::ShopScene* shop = game::ShopScene::instance;
        j["shown"]["unlock_now"] = shop && Shown(shop->m_objectUnlockNow);
    }
}

} // namespace app
