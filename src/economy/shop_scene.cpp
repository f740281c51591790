// SPDX-License-Identifier: MIT
#include "economy/shop_scene.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/static_reset.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "framework/z_audio_mgr.h"
#include "gameplay/economy_prefs.h"
#include "gameplay/game_scene.h"

namespace game {

using engine::Prefs;

// Paints the shop from the saved purchases and the game scene. SetupScene redraws every entry,
// Update keeps the balance text current, and Back closes the panel. One index selects a
// character's bird entry, price caption, in-use badge and save key, so those lists have to share
// one order. The game scene is looked up on each call, and without it nothing is repainted.
static engine::StaticReset s_reset([] { ShopScene::instance = nullptr; });

namespace {
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kShadow{0, 0, 0, 0.5f};

void Show(engine::SceneObject* object, bool shown) {
    if (object)
        object->SetActive(shown);
}
} // namespace

void ShopScene::Awake() {
    instance = this;
    live = this;
}

// Each pointer is cleared only if it still names this shop, so destroying an old one does not wipe
// out a newer one that has registered since.
void ShopScene::OnDestroy() {
    if (instance == this)
        instance = nullptr;
    if (live == this)
        live = nullptr;
}

void ShopScene::Update() {
    RefreshCoins();
}

// Runs every frame through Update, so the text is rebuilt only when the balance differs from the
// count last shown.
void ShopScene::RefreshCoins() {
    GameScene* gs = GameScene::instance;
    if (!gs || !m_textCoins || gs->m_currentHits == shownCoins_)
        return;
    shownCoins_ = gs->m_currentHits;
    m_textCoins->SetText(std::to_string(shownCoins_) + m_stringCoinsSuffix);
}

void ShopScene::SetupScene(bool isNormal, bool /*isUnlock: no effect on the display*/) {
    GameScene* gs = GameScene::instance;
    if (!gs)
        return;
    // Stops at the shorter of kCharacters and the bird list: 12 birds give 12 passes, 25 give 20.
    const int characters = std::min<int>(kCharacters, int(gs->m_listShopBirds.size()));
    for (int i = 0; i < characters; ++i) {
        const ShopBird& entry = gs->m_listShopBirds[size_t(i)];
        const bool owned = Prefs::GetInt(EconomyPrefs::CharacterKey(i)) > 0;
        auto* picture = entry.objectImage ? entry.objectImage->GetComponent<engine::UiImage>() : nullptr;
        auto* label = entry.objectPrice ? entry.objectPrice->GetComponent<engine::UiText>() : nullptr;
        engine::UiText* caption = size_t(i) < m_listText.size() ? m_listText[size_t(i)] : nullptr;
        // Hiding the picture of an unowned character leaves the dark shape built behind it in
        // view.
        Show(entry.objectImage, owned);
        if (picture)
            picture->SetColor(owned ? kWhite : kShadow);
        if (entry.imageButtons)
            entry.imageButtons->SetSprite(owned ? m_spriteToUse : m_spriteToBuy);
        if (!owned)
            Show(entry.objectPrice, true);
        if (label)
            label->SetColor(owned ? m_colorTextColorBought : kWhite);
        if (caption)
            caption->object().SetActive(!owned);
        // A character needs to be both owned and current to show the badge, so at most one badge
        // is lit by this loop.
        if (size_t(i) < m_listInUse.size())
            Show(m_listInUse[size_t(i)], owned && i == gs->m_currentBird);
    }
    // Every unowned character shows the same price: it depends only on how many were bought.
    for (size_t k = 0; k < m_listText.size(); ++k) {
        if (!m_listText[k])
            continue;
        const bool owned = Prefs::GetInt(EconomyPrefs::CharacterKey(int(k))) > 0;
        // A price of 250 becomes "250" over "KICKS"; an owned character gets an empty text.
        m_listText[k]->SetText(owned ? std::string() : std::to_string(gs->GetCurrentShopPrice()) + "\nKICKS");
    }
    for (size_t b = 0; b < m_listBalls.size(); ++b) {
        const BallEntry& ball = m_listBalls[b];
        const bool owned = Prefs::GetInt(EconomyPrefs::BallKey(int(b))) > 0;
        if (ball.face)
            ball.face->SetSprite(owned ? m_spriteToUse : m_spriteToBuy);
        if (ball.caption)
            ball.caption->SetText(owned ? std::string() : std::to_string(gs->m_ballPrice) + "\nKICKS");
    }
    Show(m_objectUnlockNow, !isNormal);
    // Forgetting the last count makes RefreshCoins write the text even when the balance is the
    // same as before, for example 120 both times.
    shownCoins_ = -1;
    RefreshCoins();
}

// Hides the shop's own object, which is the overlay root, so the whole panel goes with it. The
// sound and the return to IDLE are each skipped when their owner does not exist.
void ShopScene::Back() {
    object().SetActive(false);
    if (ZAudioMgr* audio = ZAudioMgr::Instance())
        audio->PlaySFX(m_audioButton);
    if (GameScene::instance)
        GameScene::instance->m_eState = GAME_STATE::IDLE;
}

} // namespace game
