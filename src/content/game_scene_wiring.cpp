// SPDX-License-Identifier: MIT
#include "content/game_scene_wiring.h"

#include "content/content_doc.h"
#include "content/outcome_messages.h"
#include "content/scene_kit.h"
#include "content/shop_catalog.h"
#include "gameplay/game_scene.h"

namespace content {

// Copies clips, verdict colours and messages, and shop data into the controller's fields.
// WireThrowSounds calls WireVerdictSounds itself, so a play style needs only one of the two. The
// sounds, the texts and the shop do not depend on each other and can be wired in any order, once
// the controller exists.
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
    // Entries are appended, while the prices above are replaced, so a second call on the same
    // controller would list each character twice. The three object pointers start out null, as the
    // catalog supplies only sprite and name.
    for (const auto& c : shop.characters)
        gs.m_listShopBirds.push_back({nullptr, nullptr, nullptr, c.sprite, c.name});
}

} // namespace content
