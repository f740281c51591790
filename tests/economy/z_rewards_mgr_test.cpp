// SPDX-License-Identifier: MIT
// The reward scheduler on its own: the priority of the offers, the version rules of the social offers, the
// completion of an outside action on a focus change, and the button's captions.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "economy/z_rewards_mgr.h"
#include "engine/core/engine.h"
#include "framework/z_game_mgr.h"
#include "platform/url/fake_url_opener.h"
#include "test_support.h"

namespace {

using game::REWARD_TYPES;
using game::ZRewardData;
using game::ZRewardsMgr;

// Checks the reward scheduler through a live engine: which offer comes next, what the stored
// action keys do to the social offers, and how a focus change completes an outside action. The
// fixture builds both managers from one set of descriptors, runs a frame so that they start, then
// lets a test alter timers, versions or flags before asking again. Stored preferences must be in
// place before that first frame, since start-up adjusts them. Two table-driven suites reuse the
// fixture for the version rules and for completion, and the caption test needs no engine.
ZRewardData Data(REWARD_TYPES type, int coins, int initial, int recurring) {
    ZRewardData d;
    d.types = type;
    d.displayName = game::Name(type);
    d.rewardValue = coins;
    d.timeInitial = initial;
    d.timeReccuring = recurring;
    return d;
}

class SchedulerTest : public ::testing::Test {
protected:
    // The opener is replaced before a manager exists, so an offer shown by a test goes to the fake
    // instead of a real page.
    SchedulerTest() { engine.platform().SetUrls(std::make_unique<engine::FakeUrlOpener>()); }

    /// A game manager and a reward manager whose descriptors all start due (initial 0) and recur after
    /// `recurring` seconds; runs the start-up frame.
    void Build(int updateNumber = 1, int recurring = 100) {
        Construct(updateNumber, recurring);
        engine.Frame(1.0 / 60);
    }
    void Construct(int updateNumber, int recurring) {
        // The scope stays open to the end of the method, so the version and all seven descriptors
        // are filled in before it closes and before Build runs the first frame.
        engine::SceneManager::ConstructionScope scope(engine.scenes());
        gameMgr = &engine.scenes().CreateObject("Managers").AddComponent<game::ZGameMgr>();
        gameMgr->UPDATE_NUMBER = updateNumber;
        mgr = &engine.scenes().CreateObject("Rewards").AddComponent<ZRewardsMgr>();
        mgr->m_rewardWatchVideo = Data(REWARD_TYPES::WATCHVIDEO, 25, 0, recurring);
        mgr->m_rewardRateUs = Data(REWARD_TYPES::RATEUS, 0, 0, recurring);
        mgr->m_rewardLikeUs = Data(REWARD_TYPES::LIKEUS, 15, 0, recurring);
        mgr->m_rewardMoreGames = Data(REWARD_TYPES::MOREGAMES, 0, 0, recurring);
        mgr->m_rewardFollowUs = Data(REWARD_TYPES::FOLLOWUS, 15, 0, recurring);
        mgr->m_rewardFreeCoin = Data(REWARD_TYPES::FREECOIN, 10, 0, recurring);
        mgr->m_rewardShop = Data(REWARD_TYPES::SHOP, 0, 0, recurring);
    }
    /// Shows offers until none is due; the kinds shown, in order.
    std::vector<REWARD_TYPES> Drain() {
        std::vector<REWARD_TYPES> shown;
        // Showing an offer re-arms its timer, which is what normally ends the loop. The limit of
        // ten stops a test from hanging if an offer stays due.
        for (int i = 0; i < 10 && mgr->WillShowRewardSuccess(); ++i) {
            mgr->ShowRewardSuccess();
            shown.push_back(mgr->m_currentRewardType);
        }
        return shown;
    }

    engine::Engine engine{testing_support::QuietConfig()};
    // Both pointers are borrowed from scene objects of the engine above and stay null until
    // Construct runs.
    game::ZGameMgr* gameMgr = nullptr;
    ZRewardsMgr* mgr = nullptr;
};

// Only one social offer appears although all four are due, because showing it pushes the other
// three back as well. The free coin ranks below them, so it still gets its turn.
TEST_F(SchedulerTest, AllDueAtOnceGiveVideoThenRateThenFreeCoinThenNothing) {
    Build();
    EXPECT_EQ(Drain(), (std::vector<REWARD_TYPES>{REWARD_TYPES::WATCHVIDEO, REWARD_TYPES::RATEUS,
                                                  REWARD_TYPES::FREECOIN}));
    // Showing rate re-armed all four social timers, the chosen one two minutes later.
    EXPECT_EQ(mgr->m_currentRateUsTime, 220);
    EXPECT_EQ(mgr->m_currentLikeUsTime, 100);
    EXPECT_EQ(mgr->m_currentMoreGamesTime, 100);
    EXPECT_EQ(mgr->m_currentFollowUsTime, 100);
    // Nothing due: nothing shown, the last kind kept.
    mgr->ShowRewardSuccess();
    EXPECT_EQ(mgr->m_currentRewardType, REWARD_TYPES::FREECOIN);
    EXPECT_FALSE(mgr->m_objectButtons);
}

TEST_F(SchedulerTest, TimersFallWithGameTimeBelowZeroAndTheSocialOffersComeOneAtATime) {
    Build();
    Drain();
    // 100 s of game time (1.1 x real time) brings like, more games and follow back; rate stays 120 s behind.
    engine::Time::SetTimeScale(1.1f);
    for (int i = 0; i < 100; ++i)
        engine.Frame(1.0 / 1.1);
    // Drain does not show the shop, so its timer is not re-armed and runs from 0 to about -100.
    // The bound of -99 leaves room for rounding.
    EXPECT_LT(mgr->m_currentShopTime, -99.0f);
    // Rate was armed at 220 and still has about 120 seconds left, so like is the first social
    // offer due. Showing it re-arms more games and follow, which is why neither comes after it.
    EXPECT_EQ(Drain(), (std::vector<REWARD_TYPES>{REWARD_TYPES::WATCHVIDEO, REWARD_TYPES::LIKEUS,
                                                  REWARD_TYPES::FREECOIN}));
}

struct VersionCase {
    const char* name;
    const char* key;
    int stored;
    int updateNumber;
    std::optional<REWARD_TYPES> firstSocial; // the social offer chosen when all are due
    int storedAfterStart;
};
// Makes GoogleTest print the case's name in place of the struct's raw bytes.
void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class VersionRules : public SchedulerTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionRules, DecideWhichSocialOfferIsOpen) {
    const VersionCase& c = GetParam();
    // Every social action done at version 1, except the one under test.
    for (const char* key : {"rewardRateUs", "rewardLikeUs", "rewardMoreGames", "rewardFollowUs"})
        engine.prefs().SetInt(key, c.updateNumber);
    // Must follow the loop, to replace the value just written for this key, and precede Build,
    // whose start-up brings stored values into range: 99 at version 2 becomes 2, and -7 becomes 0.
    engine.prefs().SetInt(c.key, c.stored);
    Build(c.updateNumber);
    EXPECT_EQ(engine.prefs().GetInt(c.key), c.storedAfterStart);
    // One second left means not due. The video would outrank the social offer, and the free coin
    // would be returned where the case expects no offer.
    mgr->m_currentIncentifiedAdsTime = 1; // out of the way
    mgr->m_currentFreeCoin = 1;
    EXPECT_EQ(mgr->ChooseOffer(), c.firstSocial);
}

// Rate and like read the stored number differently. Rate compares it with the current version, so
// 3 is closed at version 3 and open at 4. Like only asks whether it is above zero, so 1 stays
// closed at version 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, VersionRules,
    ::testing::Values(
        VersionCase{"rate_never_done", "rewardRateUs", 0, 1, REWARD_TYPES::RATEUS, 0},
        VersionCase{"rate_done_this_version", "rewardRateUs", 3, 3, std::nullopt, 3},
        VersionCase{"rate_done_before_an_update", "rewardRateUs", 3, 4, REWARD_TYPES::RATEUS, 3},
        VersionCase{"rate_from_the_future_is_done_now", "rewardRateUs", 99, 2, std::nullopt, 2},
        VersionCase{"rate_negative_is_not_done", "rewardRateUs", -7, 2, REWARD_TYPES::RATEUS, 0},
        VersionCase{"like_done_stays_closed_after_updates", "rewardLikeUs", 1, 5, std::nullopt, 1},
        VersionCase{"like_from_the_future_stays_done", "rewardLikeUs", 40, 5, std::nullopt, 5},
        VersionCase{"like_negative_is_not_done", "rewardLikeUs", -1, 5, REWARD_TYPES::LIKEUS, 0},
        VersionCase{"more_games_open", "rewardMoreGames", 0, 1, REWARD_TYPES::MOREGAMES, 0},
        VersionCase{"follow_open", "rewardFollowUs", 0, 1, REWARD_TYPES::FOLLOWUS, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SchedulerTest, ARaisedVersionReopensRateWhenItsTimerIsDue) {
    engine.prefs().SetInt("rewardRateUs", 3);
    Build(3);
    // The video outranks rate, so while it was due the check after the version change could not
    // see rate.
    mgr->m_currentIncentifiedAdsTime = 1;
    EXPECT_NE(mgr->ChooseOffer(), REWARD_TYPES::RATEUS);
    // Changed without a new start: the choice reads the version at each call, and the stored 3 is
    // now older than 4.
    gameMgr->UPDATE_NUMBER = 4;
    EXPECT_EQ(mgr->ChooseOffer(), REWARD_TYPES::RATEUS);
    // Half a second left is enough to hold rate back, even though its version rule is open.
    mgr->m_currentRateUsTime = 0.5f;
    EXPECT_NE(mgr->ChooseOffer(), REWARD_TYPES::RATEUS);
}

TEST_F(SchedulerTest, StartWritesTheMissingKeysAndArmsEveryTimer) {
    engine.prefs().SetInt("rewardLikeUs", 1);
    Build(1, 100);
    for (const char* key :
         {"rewardsShare", "rewardLikeUs", "rewardFollowUs", "rewardMoreGames", "rewardRateUs"})
        EXPECT_TRUE(engine.prefs().HasKey(key)) << key;
    // Start-up adds missing keys but keeps a valid stored value.
    EXPECT_EQ(engine.prefs().GetInt("rewardLikeUs"), 1);
    EXPECT_TRUE(mgr->WillShowShopButton());
    mgr->ShowShopButton(true);
    // The shop was due from an initial time of 0; showing its button arms the recurring 100
    // seconds and so closes it again.
    EXPECT_EQ(mgr->m_currentShopTime, 100);
    EXPECT_EQ(mgr->m_currentRewardType, REWARD_TYPES::SHOP);
    EXPECT_FALSE(mgr->WillShowShopButton());
}

TEST_F(SchedulerTest, AFocusChangeWithoutAnOutsideActionDoesNothing) {
    Build();
    // Rate is a kind whose completion writes a key, so a key still at 0 shows that the unset
    // m_startInterrupt held it back, not the kind.
    mgr->m_currentRewardType = REWARD_TYPES::RATEUS;
    mgr->OnApplicationFocus(false);
    EXPECT_EQ(engine.prefs().GetInt("rewardRateUs"), 0);
}

struct CompletionCase {
    const char* name;
    REWARD_TYPES type;
    const char* key; // written with the version, or null
};
void PrintTo(const CompletionCase& c, std::ostream* os) { *os << c.name; }

class Completion : public SchedulerTest, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(Completion, RecordsTheActionAtTheCurrentVersionOnTheFirstFocusChange) {
    const CompletionCase& c = GetParam();
    // Version 7 differs from the 0 of an untouched key, so the value found shows both that a write
    // happened and which version it used.
    Build(7);
    gameMgr->isOnline = true;
    mgr->m_currentRewardType = c.type;
    mgr->m_currentRewardValue = 0; // nothing to pay
    // Set by hand in place of really starting an outside action.
    mgr->m_startInterrupt = true;
    mgr->OnApplicationFocus(false);
    EXPECT_FALSE(mgr->m_startInterrupt);
    // All four keys are read, so a write to the wrong one fails too. The null test must come
    // first, as a std::string cannot be built from a null pointer; for the free coin every key is
    // then expected to be 0.
    for (const char* key : {"rewardRateUs", "rewardLikeUs", "rewardMoreGames", "rewardFollowUs"})
        EXPECT_EQ(engine.prefs().GetInt(key), c.key && std::string(c.key) == key ? 7 : 0) << key;
    mgr->OnApplicationFocus(true); // the flag is clear now: nothing more
}

INSTANTIATE_TEST_SUITE_P(Cases, Completion,
                         ::testing::Values(CompletionCase{"rate", REWARD_TYPES::RATEUS, "rewardRateUs"},
                                           CompletionCase{"like", REWARD_TYPES::LIKEUS, "rewardLikeUs"},
                                           CompletionCase{"more_games", REWARD_TYPES::MOREGAMES,
                                                          "rewardMoreGames"},
                                           CompletionCase{"follow", REWARD_TYPES::FOLLOWUS, "rewardFollowUs"},
                                           CompletionCase{"free_coin", REWARD_TYPES::FREECOIN, nullptr}),
                         [](const auto& param) { return std::string(param.param.name); });

// The name changes places: without coins it is the first caption, with coins it is the second and
// the amount leads. A negative value counts as no coins.
TEST(RewardCaptions, NoCoinsReadCheckNowCoinsReadEarn) {
    ZRewardData d = Data(REWARD_TYPES::MOREGAMES, 0, 0, 0);
    d.displayName = "MORE GAMES";
    EXPECT_EQ(ZRewardsMgr::Captions(d), std::make_pair(std::string("MORE GAMES"), std::string("CHECK NOW")));
    d.rewardValue = -3;
    EXPECT_EQ(ZRewardsMgr::Captions(d).second, "CHECK NOW");
    d.rewardValue = 25;
    d.displayName = "WATCH A VIDEO";
    EXPECT_EQ(ZRewardsMgr::Captions(d),
              std::make_pair(std::string("EARN +25"), std::string("WATCH A VIDEO")));
}

} // namespace
