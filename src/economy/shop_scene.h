// SPDX-License-Identifier: MIT
// The shop panel: the 20 characters with their owned / buy looks and the price of the next one, the
// balls, and the unlock-now banner. It keeps nothing between openings: every look is recomputed from the
// saved game and the game scene.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "framework/z_game_scene.h"
#include "gameplay/shop_panel.h"

namespace engine {
class SceneObject;
class UiImage;
class UiText;
} // namespace engine

namespace game {

class ShopScene : public ZGameScene, public ShopPanel {
public:
    static constexpr int kCharacters = 20;

    /// The live shop; set once its panel first becomes active.
    static inline ShopScene* instance = nullptr;

    /// One ball's entry (the balls have no record of their own on the game scene).
    struct BallEntry {
        engine::UiImage* face = nullptr;    // buy or use look
        engine::UiImage* picture = nullptr; // the ball, always in full colour (the face says buy or use)
        engine::UiText* caption = nullptr;  // the price while not owned
    };

    // ---- editor-set ----
    engine::Color m_colorTextColorBought{};
    const engine::AudioClip* m_audioButton = nullptr;
    std::vector<engine::UiText*> m_listText; // price caption per character, in character order
    engine::SceneObject* m_objectUnlockNow = nullptr;
    std::string m_spriteToBuy, m_spriteToUse;
    /// Shown on the entry of the character in use.
    std::vector<engine::SceneObject*> m_listInUse;
    std::vector<BallEntry> m_listBalls;
    /// The balance in the panel's header: the count followed by the suffix.
    engine::UiText* m_textCoins = nullptr;
    std::string m_stringCoinsSuffix = " KICKS";

    void Awake() override;
    void OnDestroy() override;
    /// Keeps the header's balance current while the shop is open (offers can pay out meanwhile).
    void Update() override;

    void SetupScene(bool isNormal, bool isUnlock) override;
    /// Closes the shop and hands the screen back to play.
    void Back();
    void OnButtonUp(ZButton&) override {}
    void OnButtonDown(ZButton&) override {}

private:
    void RefreshCoins();
    int shownCoins_ = -1;
};

} // namespace game
