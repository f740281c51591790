// SPDX-License-Identifier: MIT
// Coins, characters and balls (the balance, the price and the purchases) and the calls of the
// shop and home overlay.
#include "gameplay/game_scene.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_system.h"
#include "framework/z_analytics.h"
#include "framework/z_game_mgr.h"
#include "gameplay/economy_prefs.h"
#include "gameplay/game_scene_internal.h"
#include "gameplay/shop_panel.h"
#include "services/achievement_ids.h"

namespace game {

using engine::Prefs;
using namespace game_scene_internal;

// ---------------------------------------------------------------- coins, characters and balls

int GameScene::GetCurrentShopPrice() const {
    // The price list is checked at start to cover every character; should a saved count still run past
    // it, the last price stands rather than a read beyond the list.
    if (m_listPrices.empty()) return 0;
    // The clamp holds the index inside the list: with three prices, a count of 5 reads entry 2 and
    // a count below 0 reads entry 0. The empty list has to be answered before this, because its
    // upper bound would be -1, below the lower one.
    return m_listPrices[size_t(std::clamp(m_currentPurchaseCount, 0, int(m_listPrices.size()) - 1))];
}

// Joins the balance, the next character's price and the suffix: 120 coins against a price of 200
// reads "120/200 KICKS" with the default suffix. The price follows m_currentPurchaseCount, so the
// text has to be refreshed after a change to either number.
void GameScene::RefreshCoinText() {
    SetText(m_textHit,
            std::to_string(m_currentHits) + "/" + std::to_string(GetCurrentShopPrice()) + m_stringSuffix);
}

void GameScene::AddCoins(int index, bool playSound) {
    // The sum is taken in 64 bits because an int could overflow before the clamp sees it. A
    // negative index takes coins away and stops at 0: 30 coins and -50 give 0.
    const long long sum = static_cast<long long>(m_currentHits) + index;
    m_currentHits = static_cast<int>(std::clamp<long long>(sum, 0, m_maxCoins));
    Prefs::SetInt("Hit", m_currentHits);
    RefreshCoinText();
    if (playSound) PlaySFX(m_audioCoin);
}

// Start also calls this with the stored character, so the start of the scene runs the same steps
// as a choice in the shop. An index outside the shop list returns before the play state is
// touched.
void GameScene::UseBird(int count) {
    if (count < 0 || count >= int(m_listShopBirds.size())) {
        engine::Log::Warning("No character " + std::to_string(count) + " in the shop");
        return;
    }
    // Buying does not select: m_currentBird stays as it was, and a further call, which then finds
    // the key set, puts the character on.
    if (Prefs::GetInt(EconomyPrefs::CharacterKey(count)) <= 0) {
        BuyBird(count);
        PlaySFX(m_audioBuy);
    } else {
        m_currentBird = count;
        SetShown(m_objectShop, false);
        if (m_rendererCharacterChicken)
            m_rendererCharacterChicken->SetSprite(m_listShopBirds[size_t(count)].spriteImage);
        // SetupBird compares against m_currentBird, so the new index must be stored before this
        // call.
        SetupBird();
        Prefs::SetInt("currentBird", count);
        PlaySFX(m_audioButton);
        if (ZAnalytics* analytics = ZAnalytics::Instance()) analytics->SendUseChar(count);
    }
    m_eState = GAME_STATE::IDLE;
}

void GameScene::SetupBird() {
    for (size_t i = 0; i < m_listShopBirds.size(); ++i)
        SetShown(m_listShopBirds[i].objectImage, int(i) == m_currentBird);
}

// The price depends on how many characters have been bought, not on which one is asked for. With
// prices 100 and 200, the first purchase costs 100 whichever it is, and the next costs 200. Too
// few coins or a key already set ends the call with nothing changed.
void GameScene::BuyBird(int count) {
    const int price = GetCurrentShopPrice();
    if (m_currentHits < price) return;
    const std::string key = EconomyPrefs::CharacterKey(count);
    if (Prefs::GetInt(key) != 0) return;
    m_currentHits -= price;
    Prefs::SetInt("Hit", m_currentHits);
    Prefs::SetInt(key, 1);
    if (ZAnalytics* analytics = ZAnalytics::Instance()) {
        analytics->SendSpendShopItemEvent(key, float(price));
        analytics->SendCharComplete("char", count);
    }
    // The count rises only after the price was taken, and before RefreshCoinText, which then shows
    // the price of the next character.
    m_currentPurchaseCount += 1;
    Prefs::SetInt("currentPurchaseCount", m_currentPurchaseCount);
    Prefs::SaveSoon();
    RefreshCoinText();
    if (ShopPanel::live) ShopPanel::live->SetupScene(true, true);
    // Ownership is counted from the stored keys, not from m_currentPurchaseCount, so a character
    // owned without a purchase counts too. The post is repeated for each purchase made with 15 or
    // more owned.
    int owned = 0;
    for (size_t i = 0; i < m_listShopBirds.size(); ++i)
        if (Prefs::GetInt(EconomyPrefs::CharacterKey(int(i))) == 1) ++owned;
    if (owned >= 15) PostAchievement(AchievementIds::inUse().characters15);
}

// Balls have one flat price and leave m_currentPurchaseCount alone, so buying one does not move
// the character price. A balance equal to the price is enough: 250 coins at the default price
// leave 0.
void GameScene::BuyBall(int count) {
    const std::string key = EconomyPrefs::BallKey(count);
    if (count >= 0 && count < kBalls && m_currentHits >= m_ballPrice && Prefs::GetInt(key) == 0) {
        m_currentHits -= m_ballPrice;
        Prefs::SetInt("Hit", m_currentHits);
        Prefs::SetInt(key, 1);
        if (ZAnalytics* analytics = ZAnalytics::Instance()) {
            analytics->SendSpendShopItemEvent(key, float(m_ballPrice));
            analytics->SendCharComplete("ball", count);
        }
        RefreshCoinText();
        if (ShopPanel::live) ShopPanel::live->SetupScene(true, false);
    }
    PlaySFX(m_audioButton);
}

// ---------------------------------------------------------------- home overlay

void GameScene::ShowHomeUI() {
    for (engine::SceneObject* button : m_listButtons) SetShown(button, true);
    SetShown(m_objectTopBar, true);
    m_eState = GAME_STATE::START;
}

void GameScene::ShowShop() {
    SetShown(m_objectShop, true);
    if (ShopPanel::live) ShopPanel::live->SetupScene(true, false);
    PlaySFX(m_audioButton);
    if (ZAnalytics* analytics = ZAnalytics::Instance()) analytics->SendShopButton();
    // The press that opened the shop must not wind the kicker up, nor a wind-up under it go on.
    m_eState = GAME_STATE::START;
    EndWindUp();
}

void GameScene::ShowShopAvailable() {
    if (m_objectReadyUnlock) {
        m_objectReadyUnlock->SetActive(true);
        const engine::Vec3 s = m_objectReadyUnlock->transform().localScale();
        engine::Tween::Scale(*m_objectReadyUnlock, {s.x + 0.2f, s.y + 0.2f, s.z + 0.2f}, 0.2f)
            .SetLoopPingPong(1)
            .SetEase(engine::Ease::IN_OUT_CUBIC);
    }
    // Scheduled outside the badge's test, so the new try comes even in a scene that has no badge
    // object.
    Later(1.505f, &GameScene::SetupLevel);
    PlaySFX(m_audioButton);
}

void GameScene::ShowReward() {
    // The delay is in game time: at the 1.1 time scale that Awake sets, 2 s pass in about 1.8 s on
    // the clock.
    Later(2, &GameScene::SetupLevel);
    PlaySFX(m_audioButton);
}

void GameScene::Resume() {
    if (ZGameMgr::instance) ZGameMgr::instance->Resume();
    PlaySFX(m_audioButton);
}

bool GameScene::IsPointerOverUIObject() const {
    const engine::Vec2 at = engine::Engine::Current().input().pointerPosition();
    return !engine::Engine::Current().ui().RaycastAll(at).empty();
}

void GameScene::GameButtonCallback(int getIndex) {
    // Calling an empty std::function throws, so the hook is tested before use; a scene where
    // nobody set it ignores the button.
    if (getIndex != 0 || !m_openCrossPromotion) return;
    EndWindUp();
    m_openCrossPromotion();
}

} // namespace game
