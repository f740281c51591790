// SPDX-License-Identifier: MIT
#include "content/game_scene_wiring.h"

#include "content/content_doc.h"
#include "content/outcome_messages.h"
#include "content/scene_kit.h"
#include "content/shop_catalog.h"
#include "engine/scene/scene_object.h"
#include "framework/z_game_mgr.h"
#include "gameplay/game_scene.h"

namespace content {

game::ZGameMgr& BuildGameManager(SceneKit& kit) {
    auto& gameMgr = kit.Make("Managers").AddComponent<game::ZGameMgr>();
    for (const auto& m : kit.modes.At("modes")) {
        if (!m.is_object() || !m.contains("name") || !m.contains("saveName"))
            throw ContentError("content/modes.json: every mode needs a name and a saveName");
        gameMgr.m_listLeaderboard.push_back({m["name"].get<std::string>(), m["saveName"].get<std::string>(),
                                             m.value("leaderboardIOS", ""), m.value("leaderboardAndroid", "")});
    }
    // No pool object here: the pool is made on first use and kept across scene loads, so a change of
    // play style finds it alive (a pool destroyed with its scene is never made again).
    return gameMgr;
}

void WireModes(game::GameScene& gs, const game::ZGameMgr& gameMgr) {
    for (const auto& m : gameMgr.m_listLeaderboard)
        gs.m_listModes.push_back(m.name);
}

void WireVerdictSounds(game::GameScene& gs) {
    gs.m_audioScore = SceneKit::Clip("score");
    gs.m_audioDie = SceneKit::Clip("miss");
    gs.m_audioSuccess = SceneKit::Clip("success");
    gs.m_audioButton = SceneKit::Clip("button");
    gs.m_audioCatch = SceneKit::Clip("catch");
    gs.m_audioHeadshot = SceneKit::Clip("headshot");
    gs.m_audioCoin = SceneKit::Clip("coin");
}

void WireThrowSounds(game::GameScene& gs) {
    gs.m_audioThrow = SceneKit::Clip("throw");
    gs.m_audioKick = SceneKit::Clip("kick");
    WireVerdictSounds(gs);
    gs.m_audioBuy = SceneKit::Clip("buy");
}

void WireVerdictTexts(game::GameScene& gs, const ContentDoc& texts) {
    gs.m_colorTextCorrect = texts.Color("colors.textCorrect");
    gs.m_colorTextMiss = texts.Color("colors.textMiss");
    gs.m_colorTextSuccess = texts.Color("colors.textSuccess");
    ReadOutcomeMessages(texts, gs);
}

void WireShop(game::GameScene& gs, const ShopCatalog& shop) {
    gs.m_listPrices = shop.prices;
    gs.m_ballPrice = shop.ballPrice;
    gs.m_maxCoins = shop.maxCoins;
    for (const auto& c : shop.characters)
        gs.m_listShopBirds.push_back({nullptr, nullptr, nullptr, c.sprite, c.name});
}

} // namespace content
