// SPDX-License-Identifier: MIT
// What every play style's scene is handed alike: the game manager with the mode table, and for its
// controller the modes, its sounds, the verdict texts' colours and messages, and the shop's prices.
#pragma once

#include <string>
#include <vector>

#include "framework/leaderboard_data.h"

namespace game {
class GameScene;
class ZGameMgr;
} // namespace game

namespace content {

class ContentDoc;
class SceneKit;
struct ShopCatalog;

/// The kick game's modes from content/modes.json; throws ContentError when an entry lacks its name or
/// save name, or there is none.
std::vector<game::LeaderboardData> KickModes(const ContentDoc& modesDoc);
/// The one mode of another play style, from its document's 'mode'.
game::LeaderboardData StyleMode(const ContentDoc& style);
/// The modes of every play style: the kick game's, then the bottle's and the runner's. Each has its
/// board, whatever scene the game starts in.
std::vector<game::LeaderboardData> EveryStyleMode(const ContentDoc& modesDoc);
/// The "Managers" object with the game manager holding the kick game's modes and the settings from
/// content/settings.json (links, reminders, the connectivity probe); every play style's scene places one.
game::ZGameMgr& BuildGameManager(SceneKit& kit);
/// Appends a play style's own mode after the kick game's; returns its index.
int AddStyleMode(game::ZGameMgr& gameMgr, const ContentDoc& style);
/// The names of the game manager's modes, in its order.
void WireModes(game::GameScene& gs, const game::ZGameMgr& gameMgr);

/// The sounds of a verdict and of the interface: score, miss, success, button, catch, headshot, coin.
void WireVerdictSounds(game::GameScene& gs);
/// The verdict sounds and those of a throw: the throw, the kick and a purchase.
void WireThrowSounds(game::GameScene& gs);
/// The colours of the correct, missed and successful verdict texts and the outcome messages, from
/// content/texts.json, the kick game's or the words of the play style `style` ('styles.<style>'); throws
/// ContentError naming what is malformed.
void WireVerdictTexts(game::GameScene& gs, const ContentDoc& texts, const std::string& style = "");
/// The kickers' prices, the ball price, the coin cap and the characters on sale.
void WireShop(game::GameScene& gs, const ShopCatalog& shop);

} // namespace content
