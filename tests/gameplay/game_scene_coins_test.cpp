// SPDX-License-Identifier: MIT
// Coins, characters and balls on the real game scene: the coin text, earning, prices across purchases,
// buying and selecting characters, buying balls, and the home overlay's shop handlers.
#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_text.h"
#include "game_fixture.h"

namespace {

using game::GAME_STATE;
using game::KGAME_STATE;
using testing_support::GameFixture;

// Exercises the coin balance of the running game scene: what raises it, what spends it, and how a
// change reaches the coin text, the stored preferences and the recorded sounds. SetUp builds the
// scene, then a test sets a balance, calls the scene's handlers directly and compares its public
// fields with the store. UseBird has two roles, buying a character not yet owned and selecting one
// that is, so the order of calls decides what a test sees. PlaysOf counts from the start of the
// engine, which is why several tests take a count before the step they check.
class GameSceneCoinsTest : public GameFixture {
protected:
    void SetUp() override { StartGame(); }
    // The index is the number of purchases already made, not a character. It is not checked
    // against the length of the list.
    int Price(int n) { return gs().m_listPrices[size_t(n)]; }
    // Zeroes the field first because AddCoins adds to the balance; going through AddCoins also
    // writes the new balance to the store, which a bare assignment to m_currentHits would not do.
    void SetCoins(int coins) {
        gs().m_currentHits = 0;
        gs().AddCoins(coins, false);
    }
    // Reads the stored flag rather than scene state, under a key such as "birdbought5": 1 once
    // bought, 0 before.
    int Owned(int character) { return engine.prefs().GetInt("birdbought" + std::to_string(character)); }
    std::string KickerSprite() { return gs().m_rendererCharacterChicken->sprite(); }
};

TEST_F(GameSceneCoinsTest, AFreshInstallOwnsAndWearsTheFirstCharacter) {
    EXPECT_EQ(gs().m_currentHits, 0);
    EXPECT_EQ(gs().m_textHit->text(), "0/" + std::to_string(Price(0)) + " KICKS");
    EXPECT_EQ(gs().m_currentBird, 0);
    EXPECT_EQ(KickerSprite(), gs().m_listShopBirds[0].spriteImage);
    EXPECT_EQ(gs().m_ekState, KGAME_STATE::START);
    EXPECT_EQ(gs().m_eState, GAME_STATE::START)
        << "start-up's selection leaves the screen state as start-up sets it";
}

TEST_F(GameSceneCoinsTest, EveryCharacterBoughtCostsTheNextPriceWhicheverItIs) {
    // Buy in an arbitrary order: the price follows the number bought, not the character.
    const int order[] = {5, 2, 19, 7};
    // The sum of the first four prices plus 3, so the last purchase must leave exactly 3 coins. A
    // price taken twice or skipped would show up in that remainder.
    int spent = 0;
    for (int n = 0; n < 4; ++n)
        spent += Price(n);
    SetCoins(spent + 3);
    for (int n = 0; n < 4; ++n) {
        const int before = gs().m_currentHits;
        // The character is not owned yet, so this call buys it; a second call with the same number
        // would select it.
        gs().UseBird(order[n]);
        EXPECT_EQ(gs().m_currentHits, before - Price(n)) << "purchase " << n;
        EXPECT_EQ(Owned(order[n]), 1);
        EXPECT_EQ(gs().m_currentBird, 0) << "a character bought is not selected";
        EXPECT_EQ(engine.prefs().GetInt("currentPurchaseCount"), n + 1);
        EXPECT_EQ(gs().m_textHit->text(),
                  std::to_string(gs().m_currentHits) + "/" + std::to_string(Price(n + 1)) + " KICKS");
    }
    EXPECT_EQ(gs().m_currentHits, 3);
    EXPECT_EQ(engine.prefs().GetInt("Hit"), 3);
    EXPECT_EQ(PlaysOf("buy"), 4);
}

TEST_F(GameSceneCoinsTest, ACharacterNotAffordableOrAlreadyOwnedCostsNothing) {
    // One coin short of the first price, the closest balance that must still be refused.
    SetCoins(Price(0) - 1);
    gs().UseBird(3);
    EXPECT_EQ(Owned(3), 0);
    EXPECT_EQ(gs().m_currentHits, Price(0) - 1);
    EXPECT_EQ(gs().m_currentBird, 0);
    EXPECT_EQ(PlaysOf("buy"), 1) << "the buy sound plays whether or not the character was bought";
    EXPECT_EQ(gs().m_eState, GAME_STATE::IDLE);
    // Plenty of coins, so a lack of money cannot be what keeps the balance unchanged below.
    SetCoins(10000);
    gs().BuyBird(0); // the free one, owned from the start
    EXPECT_EQ(gs().m_currentHits, 10000);
    EXPECT_EQ(gs().m_currentPurchaseCount, 0);
}

TEST_F(GameSceneCoinsTest, SelectingAnOwnedCharacterClosesTheShopAndDressesTheKicker) {
    SetCoins(Price(0));
    // The first call spends the whole balance on character 4 and leaves the kicker as it was; the
    // call after ShowShop finds it owned and selects it.
    gs().UseBird(4);
    gs().ShowShop();
    ASSERT_TRUE(gs().m_objectShop->activeSelf());
    const int buttons = PlaysOf("button");
    gs().UseBird(4);
    EXPECT_FALSE(gs().m_objectShop->activeSelf());
    EXPECT_EQ(KickerSprite(), gs().m_listShopBirds[4].spriteImage);
    EXPECT_NE(KickerSprite(), gs().m_listShopBirds[0].spriteImage);
    EXPECT_EQ(engine.prefs().GetInt("currentBird"), 4);
    EXPECT_EQ(PlaysOf("button"), buttons + 1);
    EXPECT_EQ(gs().m_eState, GAME_STATE::IDLE);
}

TEST_F(GameSceneCoinsTest, ABallCostsTheBallPriceOnce) {
    ASSERT_EQ(gs().m_ballPrice, 250);
    struct Case {
        int coins, ball, coinsAfter, owned;
    } cases[] = {{249, 3, 249, 0}, {250, 3, 0, 1}, {500, 3, 500, 1} /* owned already */, {300, 0, 300, 1}};
    // The cases share one store and depend on their order: 249 is refused, 250 buys ball 3, and
    // 500 then stays 500 because the second case already bought that ball. Ball 0 counts as owned
    // without a purchase.
    for (const Case& c : cases) {
        SetCoins(c.coins);
        const int buttons = PlaysOf("button");
        gs().BuyBall(c.ball);
        EXPECT_EQ(gs().m_currentHits, c.coinsAfter) << c.coins << " coins, ball " << c.ball;
        EXPECT_EQ(engine.prefs().GetInt("ballbought" + std::to_string(c.ball)), c.owned);
        EXPECT_EQ(PlaysOf("button"), buttons + 1) << "the button sound plays in every case";
    }
}

TEST_F(GameSceneCoinsTest, CoinsComeFromScoresAndEveryFiftiethKick) {
    // The second argument decides whether the coin sound plays; the amount is added either way,
    // giving 1 + 5 = 6.
    gs().AddCoins(1, true);
    EXPECT_EQ(PlaysOf("coin"), 1);
    gs().AddCoins(5, false);
    EXPECT_EQ(PlaysOf("coin"), 1);
    EXPECT_EQ(engine.prefs().GetInt("Hit"), 6);

    // Two attempts short of 50, so the loop covers the kick before the bonus, the bonus kick and
    // the one after: balances 6, 7 and 7.
    gs().m_currentAttempts = 48;
    for (int kick = 49; kick <= 51; ++kick) {
        gs().SetupLevel();
        Press();
        Release();
        EXPECT_EQ(gs().m_currentHits, kick >= 50 ? 7 : 6) << "kick " << kick;
    }
    // A score of one pays one coin on top of the 7.
    gs().Score(1);
    EXPECT_EQ(gs().m_currentHits, 8);
    EXPECT_EQ(PlaysOf("coin"), 1) << "earned coins are silent";
    EXPECT_EQ(gs().m_textHit->text(), "8/" + std::to_string(Price(0)) + " KICKS");
}

TEST_F(GameSceneCoinsTest, AMissStoresTheBalance) {
    // Writing the field directly leaves the store behind, so the 42 read back below must have been
    // stored by Die.
    gs().m_currentHits = 42; // as the payout of an offer leaves it before the store is written
    gs().SetupLevel();
    gs().Die();
    EXPECT_EQ(engine.prefs().GetInt("Hit"), 42);
    EXPECT_EQ(gs().m_textHit->text(), "42/" + std::to_string(Price(0)) + " KICKS");
}

TEST_F(GameSceneCoinsTest, TheBalanceNeverPassesItsCeiling) {
    SetCoins(gs().m_maxCoins - 1);
    // Adding the largest int to a balance just under the ceiling would overflow a plain int sum
    // for any ceiling above 1, so this checks the clamp as well as the limit. The negative call
    // checks the floor of 0 in the same way.
    gs().AddCoins(2147483647, false);
    EXPECT_EQ(gs().m_currentHits, gs().m_maxCoins);
    gs().AddCoins(-2147483647, false);
    EXPECT_EQ(gs().m_currentHits, 0);
}

TEST_F(GameSceneCoinsTest, OpeningTheShopWhileWindingUpDoesNotKick) {
    // Press without Release leaves the wind-up running, which is the state the shop has to cancel.
    Press();
    ASSERT_EQ(gs().m_ekState, KGAME_STATE::CHARGING);
    gs().ShowShop();
    EXPECT_FALSE(gs().mouseDown);
    EXPECT_EQ(gs().m_eState, GAME_STATE::START);
    EXPECT_TRUE(gs().m_objectShop->activeSelf());
    EXPECT_EQ(gs().m_ekState, KGAME_STATE::IDLE) << "the wind-up ends with the shop's opening";
    EXPECT_FLOAT_EQ(gs().m_objectCharacter->transform().localEulerZ(), 0) << "the kicker is back at rest";
    Release();
    EXPECT_EQ(gs().m_ekState, KGAME_STATE::IDLE) << "the release after opening the shop kicks nothing";
    EXPECT_EQ(gs().m_currentAttempts, 0);
}

TEST_F(GameSceneCoinsTest, TheReadyToUnlockBadgeLastsUntilTheNextSetUp) {
    gs().SetupLevel();
    gs().Die();
    // Seconds takes real time and the game runs 1.1 times faster, hence the division. This is 57
    // frames or about 1.045 game seconds, just past the miss's set-up, which could otherwise hide
    // the badge early.
    Seconds(1.05 / 1.1); // the miss's own set-up, 1 s of game time later
    gs().ShowShopAvailable();
    EXPECT_TRUE(gs().m_objectReadyUnlock->activeSelf());
    Seconds(1.45 / 1.1);
    EXPECT_TRUE(gs().m_objectReadyUnlock->activeSelf()) << "before 1.505 s";
    // The two waits make 79 + 5 = 84 frames, about 1.54 game seconds after the badge appeared and
    // so just past 1.505.
    Seconds(0.1 / 1.1);
    EXPECT_FALSE(gs().m_objectReadyUnlock->activeSelf()) << "the set-up 1.505 s later hides it";
    EXPECT_EQ(gs().m_ekState, KGAME_STATE::IDLE);
}

} // namespace
