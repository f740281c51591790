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

// Fills what a scene's game manager and controller need from the content documents, the sound
// clips and the shop catalog. Modes pass from KickModes into the manager's m_listLeaderboard,
// AddStyleMode may append one more, and WireModes then copies the names to the controller. A mode
// is known by its place in that list, so appending has to happen before WireModes or the two lists
// differ.
std::vector<game::LeaderboardData> KickModes(const ContentDoc& modesDoc) {
    std::vector<game::LeaderboardData> modes;
    for (const auto& m : modesDoc.At("modes")) {
        // Checked before the reads below, because operator[] on a const JSON object must not be
        // given a missing key.
        if (!m.is_object() || !m.contains("name") || !m.contains("saveName"))
            throw ContentError("content/modes.json: every mode needs a name and a saveName");
        // The board ids are optional and become empty strings; document order sets each mode's
        // index.
        modes.push_back({m["name"].get<std::string>(), m["saveName"].get<std::string>(),
                         m.value("leaderboardIOS", ""), m.value("leaderboardAndroid", "")});
    }
    if (modes.empty()) throw ContentError("content/modes.json: the mode table is empty");
    return modes;
}

game::LeaderboardData StyleMode(const ContentDoc& style) {
    return {style.String("mode.name"), style.String("mode.saveName"), style.String("mode.leaderboardIOS", ""),
            style.String("mode.leaderboardAndroid", "")};
}

// With three kick modes the bottle's mode is 3 and the runner's 4 here, while AddStyleMode after
// the kick modes alone gives either style 3, so an index from one list does not fit the other.
std::vector<game::LeaderboardData> EveryStyleMode(const ContentDoc& modesDoc) {
    std::vector<game::LeaderboardData> modes = KickModes(modesDoc);
    for (const char* style : {"bottle", "runner"}) modes.push_back(StyleMode(ContentDoc::Load(style)));
    return modes;
}

game::ZGameMgr& BuildGameManager(SceneKit& kit) {
    auto& gameMgr = kit.Make("Managers").AddComponent<game::ZGameMgr>();
    // Replaces the whole list, so a style's own mode can be added only after this function.
    gameMgr.m_listLeaderboard = KickModes(kit.modes);
    // The same settings in every play style: leaving the game from any of them schedules the reminders.
    const ContentDoc& settings = kit.settings;
    gameMgr.RATEUS_URL_ANDROID = settings.String("links.rateUs");
    gameMgr.FOLLOWUS_URL_ANDROID = settings.String("links.followUs");
    gameMgr.LIKEUS_URL_ANDROID = settings.String("links.likeUs");
    gameMgr.MOREGAMES_URL_ANDROID = settings.String("links.moreGames");
    gameMgr.GAME_HASHTAG = settings.String("hashtag");
    gameMgr.NOTIFICATION_ID = settings.Int("notifications.id");
    gameMgr.INSTANT_NOTIFICATION_MESSAGE = settings.String("notifications.instantMessage");
    gameMgr.NOTIFICATION_MESSAGE = settings.String("notifications.message");
    gameMgr.NOTIFICATION_TIME = settings.Int("notifications.timeMinutes");
    gameMgr.UPDATE_NUMBER = settings.Int("updateNumber");
    gameMgr.m_probeAddress = settings.String("probe.address");
    gameMgr.m_probeMarker = settings.String("probe.marker");
    // No pool object here: the pool is made on first use and kept across scene loads, so a change of
    // play style finds it alive (a pool destroyed with its scene is never made again).
    return gameMgr;
}

int AddStyleMode(game::ZGameMgr& gameMgr, const ContentDoc& style) {
    // Taken before the append, so the old size is the new entry's index: three modes held, 3
    // returned.
    const int mode = int(gameMgr.m_listLeaderboard.size());
    gameMgr.m_listLeaderboard.push_back(StyleMode(style));
    return mode;
}

// Appends without clearing, so a second call on the same controller would repeat the names and
// break the match with the manager's indexes.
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
    // Includes the verdict clips, so a scene calling this needs no call of its own to
    // WireVerdictSounds.
    WireVerdictSounds(gs);
    gs.m_audioBuy = SceneKit::Clip("buy");
}

void WireVerdictTexts(game::GameScene& gs, const ContentDoc& texts, const std::string& style) {
    gs.m_colorTextCorrect = texts.Color("colors.textCorrect");
    gs.m_colorTextMiss = texts.Color("colors.textMiss");
    gs.m_colorTextSuccess = texts.Color("colors.textSuccess");
    // The messages' key prefix: "bottle" gives "styles.bottle.", an empty style gives none. The
    // colours above are the same for every style.
    ReadOutcomeMessages(texts, gs, style.empty() ? std::string() : "styles." + style + ".");
}

void WireShop(game::GameScene& gs, const ShopCatalog& shop) {
    gs.m_listPrices = shop.prices;
    gs.m_ballPrice = shop.ballPrice;
    gs.m_maxCoins = shop.maxCoins;
    // Adds to the list in catalog order; the three leading pointers stay null here, as the catalog
    // supplies only the sprite and the name.
    for (const auto& c : shop.characters)
        gs.m_listShopBirds.push_back({nullptr, nullptr, nullptr, c.sprite, c.name});
}

} // namespace content
