// SPDX-License-Identifier: MIT
// The shop panel on the real game scene: the looks of owned and unowned entries, the shared price, the
// unlock-now banner, closing, and a list that scrolls where the screen is too short.
#include <gtest/gtest.h>

#include "economy/shop_scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "game_fixture.h"

namespace {

using game::GAME_STATE;
using game::ShopScene;
using testing_support::GameFixture;

// Drives the shop panel through the same calls the game makes and reads the result back from live
// scene objects. SetUp starts a game and opens the shop, so each test begins with the panel
// already showing. The bird list belongs to the game scene while the captions belong to the shop
// scene, and the helpers join the two by index. Prices are read from the current game state at the
// moment of the call, so the expected text follows a purchase.
class ShopSceneTest : public GameFixture {
protected:
    void SetUp() override {
        StartGame();
        gs().ShowShop();
        ASSERT_NE(ShopScene::instance, nullptr);
    }
    ShopScene& shop() { return *ShopScene::instance; }
    const game::ShopBird& Entry(int i) { return gs().m_listShopBirds[size_t(i)]; }
    std::string Caption(int i) { return shop().m_listText[size_t(i)]->text(); }
    std::string PriceText() { return std::to_string(gs().GetCurrentShopPrice()) + "\nKICKS"; }
    // Checks the full look of one entry in either state, so a loop over the list also catches
    // entries that changed when they should not have.
    void ExpectOwnedLook(int i, bool owned) {
        SCOPED_TRACE("entry " + std::to_string(i));
        EXPECT_EQ(Entry(i).objectImage->activeSelf(), owned);
        EXPECT_EQ(Entry(i).imageButtons->sprite(), owned ? shop().m_spriteToUse : shop().m_spriteToBuy);
        // Only the green channel is compared: 1.0 for an unowned label, the bought colour's green
        // for an owned one.
        const engine::Color label = Entry(i).objectPrice->GetComponent<engine::UiText>()->color();
        EXPECT_EQ(label.g, owned ? shop().m_colorTextColorBought.g : 1.0f);
        EXPECT_EQ(shop().m_listText[size_t(i)]->object().activeSelf(), !owned);
        EXPECT_EQ(Caption(i), owned ? "" : PriceText());
    }
};

TEST_F(ShopSceneTest, AFreshInstallShowsOneOwnedCharacterAndOnePriceForTheRest) {
    for (int i = 0; i < 20; ++i)
        ExpectOwnedLook(i, i == 0);
    EXPECT_TRUE(shop().m_listInUse[0]->activeSelf());
    EXPECT_FALSE(shop().m_objectUnlockNow->activeSelf());
    EXPECT_EQ(shop().m_listBalls[0].caption->text(), "");
    EXPECT_EQ(shop().m_listBalls[1].caption->text(), "250\nKICKS");
}

TEST_F(ShopSceneTest, ABuyTurnsTheEntryOwnedAndRaisesEveryOtherPrice) {
    // Adds the first price in the list, which is enough for one purchase.
    gs().AddCoins(gs().m_listPrices[0], false);
    // Must be taken before UseBird, because PriceText reads the current price and would otherwise
    // return the raised one.
    const std::string before = PriceText();
    gs().UseBird(3);
    EXPECT_NE(PriceText(), before);
    for (int i = 0; i < 20; ++i)
        ExpectOwnedLook(i, i == 0 || i == 3);
    EXPECT_TRUE(shop().object().activeSelf()) << "a buy keeps the shop open; a second press selects";
    gs().UseBird(3);
    EXPECT_FALSE(shop().object().activeSelf());
    gs().ShowShop();
    EXPECT_TRUE(shop().m_listInUse[3]->activeSelf());
    EXPECT_FALSE(shop().m_listInUse[0]->activeSelf());
}

TEST_F(ShopSceneTest, TheUnlockNowBannerShowsUntilABuyInTheSameOpening) {
    // The opening in SetUp leaves the banner hidden, so the scene is set up again with arguments
    // that show it.
    shop().SetupScene(false, false);
    EXPECT_TRUE(shop().m_objectUnlockNow->activeSelf());
    gs().AddCoins(gs().m_listPrices[0], false);
    gs().UseBird(8);
    EXPECT_FALSE(shop().m_objectUnlockNow->activeSelf());
}

TEST_F(ShopSceneTest, BackClosesTheShopForPlay) {
    // Counts from here, so button sounds played during SetUp do not matter.
    const int buttons = PlaysOf("button");
    shop().Back();
    EXPECT_FALSE(gs().m_objectShop->activeSelf());
    EXPECT_EQ(gs().m_eState, GAME_STATE::IDLE);
    EXPECT_EQ(PlaysOf("button"), buttons + 1);
}

TEST_F(ShopSceneTest, TheListScrollsToTheLastBallOnAPhoneScreen) {
    engine.ui().UpdateLayout();
    auto* view = engine.scenes().Find("list")->GetComponent<engine::ScrollRect>();
    ASSERT_NE(view, nullptr);
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1) << "starts at the top";
    const engine::UiRect viewRect = view->object().GetComponent<engine::RectTransform>()->screenRect();
    // Looks the rect up on each call, since scrolling moves the ball between the two checks.
    auto lastBall = [&] {
        return engine.scenes().Find("shop_ball_9")->GetComponent<engine::RectTransform>()->screenRect();
    };
    // Screen y grows downwards, so a centre beyond yMax lies under the bottom edge of the view.
    EXPECT_GT(lastBall().center().y, viewRect.yMax()) << "below the fold at first";
    // A finger drags the list up.
    const engine::Vec2 at = viewRect.center();
    engine.input().Push({engine::InputEvent::Type::POINTER_DOWN, at});
    // Thirty steps of 60 end at 1800 above the start, the same point where the finger is lifted.
    for (int i = 1; i <= 30; ++i)
        engine.input().Push({engine::InputEvent::Type::POINTER_MOVE, {at.x, at.y - 60.0f * float(i)}});
    engine.input().Push({engine::InputEvent::Type::POINTER_UP, {at.x, at.y - 1800}});
    Seconds(2);
    engine.ui().UpdateLayout();
    // The position runs from 1 at the top to 0 at the bottom, so this means the end of the list.
    EXPECT_LT(view->verticalNormalizedPosition(), 0.01f);
    EXPECT_LT(lastBall().yMax(), viewRect.yMax()) << "in view once scrolled";
    EXPECT_EQ(gs().m_currentHits, 0) << "the drag bought nothing";
}

} // namespace
