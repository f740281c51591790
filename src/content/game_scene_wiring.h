// SPDX-License-Identifier: MIT
// What every play style's controller is handed alike: its sounds, the verdict texts' colours and
// messages, and the shop's prices.
#pragma once

namespace game {
class GameScene;
}

namespace content {

class ContentDoc;
struct ShopCatalog;

/// The sounds of a verdict and of the interface: score, miss, success, button, catch, headshot, coin.
void WireVerdictSounds(game::GameScene& gs);
/// The verdict sounds and those of a throw: the throw, the kick and a purchase.
void WireThrowSounds(game::GameScene& gs);
/// The colours of the correct, missed and successful verdict texts and the outcome messages, from
/// content/texts.json; throws ContentError naming what is malformed.
void WireVerdictTexts(game::GameScene& gs, const ContentDoc& texts);
/// The kickers' prices, the ball price, the coin cap and the characters on sale.
void WireShop(game::GameScene& gs, const ShopCatalog& shop);

} // namespace content
