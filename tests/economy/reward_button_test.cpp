// SPDX-License-Identifier: MIT
// The reward button in the real game scene: the choice after a miss, the press of each kind of offer, the
// payout online and offline, the rewarded video's answers, the sponsor panel and the shipped timings.
#include <gtest/gtest.h>

#include <optional>

#include "economy/sponsor_panel.h"
#include "economy/z_rewards_mgr.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "framework/z_game_mgr.h"
#include "game_fixture.h"
#include "platform/network/fake_network_reachability.h"
#include "platform/rewarded_video/fake_rewarded_video.h"
#include "platform/url/fake_url_opener.h"

namespace {

using engine::VideoResult;
using game::REWARD_TYPES;
using game::ZRewardsMgr;

// Seconds left on an offer timer, where 0 means due: about eleven days, far beyond the few seconds
// of game a test here plays.
constexpr float kNever = 1e6f;

// Each fake is owned by the platform and watched through a raw pointer, so a pointer stays good
// only while its fake is still installed. Start puts the timers out of reach and Offer brings one
// back to 0, which makes the choice of offer certain.
class RewardButtonTest : public testing_support::GameFixture {
protected:
    // Installed before StartGame, so the game has the fakes from its first frame. The raw pointer
    // is taken before the move, which leaves the unique_ptr empty.
    RewardButtonTest() {
        auto u = std::make_unique<engine::FakeUrlOpener>();
        urls = u.get();
        engine.platform().SetUrls(std::move(u));
        auto r = std::make_unique<engine::FakeNetworkReachability>();
        reach = r.get();
        engine.platform().SetReachability(std::move(r));
    }
    /// Starts the game at `level` of the first mode with nothing due.
    void Start(int level, int coins = 0) {
        // The prefs come before StartGame because the scene takes its level and its coins from
        // them as it starts; "Hit" holds the balance later read as m_currentHits.
        engine.prefs().SetInt("Level", level);
        engine.prefs().SetInt("Hit", coins);
        StartGame();
        // Set after StartGame, since the manager's start gives the timers their shipped values and
        // would overwrite these. A timer left off this list could come due in the middle of a
        // test.
        for (float* t : {&m().m_currentIncentifiedAdsTime, &m().m_currentRateUsTime, &m().m_currentLikeUsTime,
                         &m().m_currentMoreGamesTime, &m().m_currentFollowUsTime, &m().m_currentFreeCoin,
                         &m().m_currentShopTime})
            *t = kNever;
    }
    // Without this call the sponsor panel answers for the platform, which SponsorPanelPlays relies
    // on. An empty `answer` means that no video is ready, so none is shown.
    void UseFakeVideo(std::optional<VideoResult> answer) {
        auto v = std::make_unique<engine::FakeRewardedVideo>();
        video = v.get();
        video->SetAnswer(answer);
        engine.platform().SetVideo(std::move(v));
    }
    // Separate from `reach`: this flag decides whether rewards are paid, while the reachability
    // decides whether the sponsor panel has a video ready.
    void SetOnline(bool online) { game::ZGameMgr::instance->isOnline = online; }
    ZRewardsMgr& m() { return *ZRewardsMgr::instance; }
    engine::SceneObject& button() { return *m().m_objectButtons; }
    bool Shown(const engine::SceneObject* o) { return o && o->activeInHierarchy(); }
    /// Shows one offer the way a miss at level 3 would.
    void Offer(REWARD_TYPES type) {
        switch (type) {
        case REWARD_TYPES::WATCHVIDEO:
            m().m_currentIncentifiedAdsTime = 0;
            break;
        case REWARD_TYPES::FREECOIN:
            m().m_currentFreeCoin = 0;
            break;
        case REWARD_TYPES::RATEUS:
            m().m_currentRateUsTime = 0;
            break;
        case REWARD_TYPES::LIKEUS:
            m().m_currentLikeUsTime = 0;
            break;
        default:
            // FAIL and the ASSERT_EQ below return from Offer alone; the calling test runs on after
            // either.
            FAIL() << "no timer for " << game::Name(type);
        }
        m().ShowRewardSuccess();
        ASSERT_EQ(m().m_currentRewardType, type);
    }
    // Runs the button's handler directly, with no pointer, layout or hit test; the two pointer
    // tests below cover that way in.
    void Click() { button().GetComponent<engine::UiButton>()->InvokeClick(); }

    engine::FakeUrlOpener* urls;
    engine::FakeNetworkReachability* reach;
    engine::FakeRewardedVideo* video = nullptr;
};

// ---------------------------------------------------------------- the choice after a miss

struct MissCase {
    const char* name;
    int level;
    bool rewardDue;
    bool buttonShown;
    double setUpAfter; // real seconds after the miss by which the next try is set up (game time runs 1.1x)
};
void PrintTo(const MissCase& c, std::ostream* os) { *os << c.name; }

// GameFixture already brings ::testing::Test, so only the parameter interface is added;
// TestWithParam would add a second Test base.
class MissPaths : public RewardButtonTest, public ::testing::WithParamInterface<MissCase> {};

TEST_P(MissPaths, ChooseBetweenTheRewardButtonAndAPlainSetUp) {
    const MissCase& c = GetParam();
    Start(c.level);
    // Due at level 2 as well, where the button must still stay hidden: the level holds it back,
    // not the lack of an offer.
    if (c.rewardDue)
        m().m_currentFreeCoin = 0;
    gs().Die();
    EXPECT_EQ(Shown(&button()), c.buttonShown);
    // Looks 0.15 s before the set-up and 0.05 s after it. For 1 / 1.1 = 0.909 that is RESULT at
    // 0.759 s and IDLE at 0.959 s.
    Seconds(c.setUpAfter - 0.15);
    EXPECT_EQ(gs().m_ekState, game::KGAME_STATE::RESULT);
    Seconds(0.2);
    EXPECT_EQ(gs().m_ekState, game::KGAME_STATE::IDLE);
    EXPECT_EQ(Shown(&button()), c.buttonShown) << "the set-up leaves the button up";
    EXPECT_FALSE(Shown(gs().m_objectShop));
}

// Against the middle row, the first changes the level alone and the last the due offer alone, and
// both fall back to the plain set-up after one game second.
INSTANTIATE_TEST_SUITE_P(Cases, MissPaths,
                         ::testing::Values(MissCase{"level2_due_plain_set_up", 2, true, false, 1 / 1.1},
                                           MissCase{"level3_due_button_then_set_up", 3, true, true, 2 / 1.1},
                                           MissCase{"level3_nothing_due", 3, false, false, 1 / 1.1}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RewardButtonTest, AMissThatAffordsTheNextCharacterOpensTheShopWithTheBadgeFirst) {
    Start(5, 100000);
    m().m_currentShopTime = 0;
    m().m_currentFreeCoin = 0; // due too, but the shop comes first
    gs().Die();
    EXPECT_EQ(m().m_currentRewardType, REWARD_TYPES::SHOP);
    EXPECT_FALSE(Shown(&button()));
    // The badge is due one game second after the miss, 0.91 s real, and the shop 1.5 game seconds
    // after that; the extra 0.05 s carries over to the second look.
    Seconds(1 / 1.1 + 0.05);
    EXPECT_TRUE(Shown(gs().m_objectReadyUnlock));
    EXPECT_FALSE(Shown(gs().m_objectShop));
    Seconds(1.5 / 1.1);
    EXPECT_TRUE(Shown(gs().m_objectShop));
    EXPECT_FALSE(m().WillShowShopButton()) << "re-armed";
}

TEST_F(RewardButtonTest, AMissShortOfTheNextPriceShowsNoShop) {
    Start(5, 0);
    m().m_currentShopTime = 0;
    gs().Die();
    Seconds(3);
    EXPECT_FALSE(Shown(gs().m_objectShop));
    // The timer stays at 0, so a later miss with enough coins can still open the shop.
    EXPECT_TRUE(m().WillShowShopButton()) << "not re-armed: not offered";
}

// ---------------------------------------------------------------- the button and its blink

TEST_F(RewardButtonTest, TheButtonShowsTheOfferAndBlinksBetweenItsColoursUntilPressed) {
    Start(3);
    UseFakeVideo(std::nullopt);
    Offer(REWARD_TYPES::WATCHVIDEO);
    const game::ZRewardData& d = m().m_rewardWatchVideo;
    EXPECT_EQ(m().m_text->text(), "EARN +" + std::to_string(d.rewardValue));
    EXPECT_EQ(m().m_textDisplay->text(), d.displayName);
    EXPECT_EQ(m().m_imageIcon->sprite(), d.icon);
    auto colour = [this] { return m().m_imageButton->color(); };
    EXPECT_EQ(colour(), d.baseColor);
    // The steps fall every half second of game time, 0.4545 s real. The extra 0.03 s puts each
    // look just past a step: at about 0.53 and 1.03 game seconds.
    Seconds(0.5 / 1.1 + 0.03);
    EXPECT_EQ(colour(), d.highlightColor);
    Seconds(0.5 / 1.1);
    EXPECT_EQ(colour(), d.baseColor);
    Click();
    EXPECT_FALSE(Shown(&button()));
    // The button may be pressed in either colour, so the colour is read here and not assumed. Two
    // real seconds would hold four more steps of a chain still running.
    const engine::Color pressed = colour();
    Seconds(2);
    EXPECT_EQ(colour(), pressed) << "the chain ends with the button hidden";
}

TEST_F(RewardButtonTest, OffersShownOneAfterAnotherBlinkAtTheRhythmOfAllTheirChains) {
    // Each offer starts a chain that steps half a second after the frame of its last step and ends at the
    // first step that finds the button hidden; the button shows the colour of the last step taken. The
    // chains are replayed here one step at a time, as written, and the button must match them every frame:
    // offers in the same frame and in frames apart, a hide and a show again between two steps (the old
    // chains go on), a hide long enough to end them, and hundreds of chains at once.
    Start(3);
    const game::ZRewardData* offers[] = {&m().m_rewardWatchVideo, &m().m_rewardFreeCoin, &m().m_rewardRateUs};
    // With equal colours a wrong step or a wrong offer would look right, and the count of
    // mismatches would prove nothing.
    ASSERT_FALSE(offers[0]->baseColor == offers[0]->highlightColor);
    ASSERT_FALSE(offers[0]->baseColor == offers[1]->baseColor);
    struct Step {
        float due;
        bool down;
    };
    std::vector<Step> steps;
    float clock = 0;
    // `base` and `highlight` are shared by all the chains, so after a new offer the older chains
    // go on stepping in the new offer's colours.
    engine::Color base{}, highlight{}, expected = m().m_imageButton->color();
    auto step = [&](bool down) {
        if (!button().activeSelf()) return;
        expected = down ? highlight : base;
        // Counted from the frame that takes the step, not from the time it was due, so each step's
        // lateness carries on into the next, as in the game.
        steps.push_back({clock + 0.5f, !down});
    };
    auto show = [&](int which) {
        const game::ZRewardData& d = *offers[which % 3];
        m().ShowButton(d);
        base = d.baseColor, highlight = d.highlightColor;
        // A new chain paints its base colour at once, in the frame of the offer, and queues its
        // first highlight half a second later.
        step(false);
    };
    auto frame = [&] {
        Frame();
        clock += engine::Time::deltaTime();
        // `i` stays put after an erase because the next step moves into its place. Steps taken
        // here are queued at the end, half a second ahead, so this pass does not take them again.
        // Among steps due in one frame, the last in the list decides the colour.
        for (size_t i = 0; i < steps.size();) {
            if (steps[i].due > clock) {
                ++i;
                continue;
            }
            const bool down = steps[i].down;
            steps.erase(steps.begin() + std::ptrdiff_t(i));
            step(down);
        }
        return m().m_imageButton->color() == expected;
    };
    int mismatches = 0, offersShown = 0;
    for (int f = 0; f < 900; ++f) {
        if (f == 200 || f == 330) button().SetActive(false); // a hide the chains see at their next step
        if (f == 205 || f == 400) button().SetActive(true);  // shown again before they step: they go on
        // No offers around the hides at 200 and 450, as ShowButton would bring the button back
        // early and cut the hidden stretch short.
        const bool quiet = (f >= 195 && f < 210) || (f >= 445 && f < 485);
        const bool burst = f >= 500 && f < 800; // an offer every frame, two in some
        if (!quiet && (f % 7 == 0 || f % 11 == 0 || burst)) show(offersShown++);
        // Over the 300 frames of the burst this adds 100 offers to the 300 above, and with the
        // button up none of their chains ends.
        if (burst && f % 3 == 0) show(offersShown++);
        if (f == 450) button().SetActive(false);
        if (f == 480) button().SetActive(true); // every chain ended meanwhile: nothing blinks until an offer
        mismatches += !frame();
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(steps.size(), 300u) << "the replay never had many chains at once";
    button().SetActive(false); // as a press hides it
    for (int f = 0; f < 60; ++f) mismatches += !frame();
    EXPECT_EQ(mismatches, 0);
    EXPECT_TRUE(steps.empty()) << "every chain ends with the button hidden";
}

TEST_F(RewardButtonTest, APointerPressAndReleaseOnTheButtonActs) {
    Start(3);
    SetOnline(false);
    Offer(REWARD_TYPES::FREECOIN);
    Frame();
    engine.ui().UpdateLayout();
    const engine::Vec2 at = button().GetComponent<engine::RectTransform>()->screenRect().center();
    engine.input().Push({engine::InputEvent::Type::POINTER_DOWN, at});
    Frame();
    engine.input().Push({engine::InputEvent::Type::POINTER_UP, at});
    Frame();
    EXPECT_FALSE(Shown(&button()));
    EXPECT_TRUE(Shown(gs().m_objectNoInternet));
    EXPECT_EQ(gs().m_ekState, game::KGAME_STATE::START) << "the press did not reach the play control";
}

TEST_F(RewardButtonTest, AClickNearItsEdgeDuringTheEntranceBounceActs) {
    // As a mouse clicks in the window: the press at the height of the bounce, the release a tenth of a
    // second later at the same point, by when the button has shrunk from under it.
    Start(3);
    SetOnline(false);
    Offer(REWARD_TYPES::FREECOIN);
    Frame(11);
    engine.ui().UpdateLayout();
    const engine::UiRect r = button().GetComponent<engine::RectTransform>()->screenRect();
    // A point 3 % of the width inside the right edge, 6 units for a button 200 wide: on the
    // enlarged button, but off it once the bounce has drawn that edge in by more than that.
    const engine::Vec2 at{r.xMax() - r.width * 0.03f, r.center().y};
    engine.input().Push({engine::InputEvent::Type::POINTER_MOVE, at});
    engine.input().Push({engine::InputEvent::Type::POINTER_DOWN, at});
    Frame(6);
    engine.ui().UpdateLayout();
    // Without this the release could land on the button anyway, and the test would not show that
    // the place of the press decides which control gets the click.
    ASSERT_FALSE(button().GetComponent<engine::RectTransform>()->screenRect().Contains(at))
        << "the button has not shrunk from under the pointer";
    engine.input().Push({engine::InputEvent::Type::POINTER_UP, at});
    Frame();
    EXPECT_FALSE(Shown(&button()));
    EXPECT_TRUE(Shown(gs().m_objectNoInternet)) << "the free gift offline shows the notice";
    EXPECT_EQ(gs().m_ekState, game::KGAME_STATE::START) << "the press did not reach the play control";
}

// ---------------------------------------------------------------- payouts

struct PayoutCase {
    const char* name;
    bool online;
    bool paid;
};
void PrintTo(const PayoutCase& c, std::ostream* os) { *os << c.name; }

class FreeGift : public RewardButtonTest, public ::testing::WithParamInterface<PayoutCase> {};

TEST_P(FreeGift, PaysHalfASecondLaterWithoutTheCoinSoundOnlyWhenOnline) {
    const PayoutCase& c = GetParam();
    Start(3, 40);
    SetOnline(c.online);
    Offer(REWARD_TYPES::FREECOIN);
    const int value = m().m_rewardFreeCoin.rewardValue;
    ASSERT_GT(value, 0);
    Click();
    EXPECT_EQ(Shown(gs().m_objectNoInternet), !c.online);
    // 0.4 game seconds in, the payout is still to come; 0.2 real seconds add 0.22, and at 0.62 the
    // half second has passed.
    Seconds(0.4 / 1.1);
    EXPECT_EQ(gs().m_currentHits, 40);
    Seconds(0.2);
    EXPECT_EQ(gs().m_currentHits, c.paid ? 40 + value : 40);
    EXPECT_EQ(engine.prefs().GetInt("Hit"), gs().m_currentHits);
    EXPECT_EQ(Shown(m().m_objectGetCash), c.paid);
    if (c.paid) {
        // Appended: g++ 12 -O2 warns falsely (-Wrestrict) on "+" + std::to_string(...).
        EXPECT_EQ(m().m_textEarned->text(), std::string("+").append(std::to_string(value)));
    }
    EXPECT_EQ(PlaysOf("coin"), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, FreeGift,
                         ::testing::Values(PayoutCase{"online", true, true},
                                           PayoutCase{"offline", false, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RewardButtonTest, ThePayoutEffectGoesAtTheNextPress) {
    Start(3);
    SetOnline(true);
    Offer(REWARD_TYPES::FREECOIN);
    Click();
    Seconds(1);
    ASSERT_TRUE(Shown(m().m_objectGetCash));
    Press();
    EXPECT_FALSE(Shown(m().m_objectGetCash));
}

struct VideoCase {
    const char* name;
    // Empty when no video is ready, which differs from FAILED: the notice comes up and no video is
    // shown at all.
    std::optional<VideoResult> answer;
    bool paid;
    bool notice;
};
void PrintTo(const VideoCase& c, std::ostream* os) { *os << c.name; }

class VideoAnswers : public RewardButtonTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(VideoAnswers, OnlyAVideoWatchedToTheEndPays) {
    const VideoCase& c = GetParam();
    Start(3, 7);
    SetOnline(true);
    UseFakeVideo(c.answer);
    Offer(REWARD_TYPES::WATCHVIDEO);
    // Offer has just re-armed the timer and from here it counts down, so a value not below this
    // one at the end would mean the answer set it again.
    const float rearmed = m().m_currentIncentifiedAdsTime;
    Click();
    Seconds(1);
    EXPECT_EQ(gs().m_currentHits, c.paid ? 7 + m().m_rewardWatchVideo.rewardValue : 7);
    EXPECT_EQ(Shown(gs().m_objectNoInternet), c.notice);
    EXPECT_EQ(video->shows().size(), c.answer ? 1u : 0u);
    EXPECT_LT(m().m_currentIncentifiedAdsTime, rearmed) << "no timer re-armed by the answer";
}

INSTANTIATE_TEST_SUITE_P(Cases, VideoAnswers,
                         ::testing::Values(VideoCase{"finished", VideoResult::FINISHED, true, false},
                                           VideoCase{"skipped", VideoResult::SKIPPED, false, false},
                                           VideoCase{"failed", VideoResult::FAILED, false, false},
                                           VideoCase{"none_ready", std::nullopt, false, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// A finished video is not enough to be paid: with isOnline false the balance stays at the 7 coins
// it started with.
TEST_F(RewardButtonTest, AFinishedVideoWhileOfflineShowsTheNoticeAndPaysNothing) {
    Start(3, 7);
    SetOnline(false);
    UseFakeVideo(VideoResult::FINISHED);
    Offer(REWARD_TYPES::WATCHVIDEO);
    Click();
    Seconds(1);
    EXPECT_EQ(gs().m_currentHits, 7);
    EXPECT_TRUE(Shown(gs().m_objectNoInternet));
}

// ---------------------------------------------------------------- social offers

TEST_F(RewardButtonTest, RateOpensTheStorePageAndPaysAndRecordsOnTheFocusChange) {
    Start(3, 0);
    SetOnline(true);
    m().m_rewardRateUs.rewardValue = 20;
    Offer(REWARD_TYPES::RATEUS);
    Click();
    EXPECT_EQ(urls->calls(), std::vector<std::string>{game::ZGameMgr::instance->RATEUS_URL_ANDROID});
    EXPECT_TRUE(m().m_startInterrupt);
    EXPECT_TRUE(game::ZGameMgr::instance->m_startInterrupt);
    EXPECT_EQ(gs().m_currentHits, 0) << "paid on return, not on the press";
    // Losing the focus is enough here, with no FOCUS_GAINED after it; the like test below sends
    // the gain alone.
    engine.input().Push({engine::InputEvent::Type::FOCUS_LOST});
    Seconds(1);
    EXPECT_EQ(gs().m_currentHits, 20);
    EXPECT_EQ(engine.prefs().GetInt("rewardRateUs"), game::ZGameMgr::instance->UPDATE_NUMBER);
    EXPECT_FALSE(m().m_startInterrupt);
}

TEST_F(RewardButtonTest, ALikeDoneOfflineIsRecordedButNotPaid) {
    Start(3, 0);
    SetOnline(false);
    Offer(REWARD_TYPES::LIKEUS);
    Click();
    engine.input().Push({engine::InputEvent::Type::FOCUS_GAINED});
    Seconds(1);
    EXPECT_EQ(gs().m_currentHits, 0);
    EXPECT_TRUE(Shown(gs().m_objectNoInternet));
    EXPECT_GE(engine.prefs().GetInt("rewardLikeUs"), 1);
    // Due again, so the record in the prefs is all that can keep the offer back.
    m().m_currentLikeUsTime = 0;
    EXPECT_NE(m().ChooseOffer(), REWARD_TYPES::LIKEUS) << "never offered again";
}

TEST_F(RewardButtonTest, TheGameScenesLinkEntryPointsDifferInSoundAndReports) {
    Start(1);
    const int before = PlaysOf("button");
    gs().RateUs();
    EXPECT_EQ(PlaysOf("button"), before) << "rate makes no sound";
    gs().LikeUs();
    gs().FollowUs();
    gs().MoreGames();
    EXPECT_EQ(PlaysOf("button"), before + 3);
    const auto* mgr = game::ZGameMgr::instance;
    EXPECT_EQ(urls->calls(),
              (std::vector<std::string>{mgr->RATEUS_URL_ANDROID, mgr->LIKEUS_URL_ANDROID,
                                        mgr->FOLLOWUS_URL_ANDROID, mgr->MOREGAMES_URL_ANDROID}));
}

// ---------------------------------------------------------------- the desktop sponsor panel

struct SponsorCase {
    const char* name;
    double closeAfter; // real seconds; < 0: never closed
    bool paid;
};
void PrintTo(const SponsorCase& c, std::ostream* os) { *os << c.name; }

class SponsorPanelPlays : public RewardButtonTest, public ::testing::WithParamInterface<SponsorCase> {};

TEST_P(SponsorPanelPlays, WatchingToTheEndFinishesClosingEarlySkips) {
    const SponsorCase& c = GetParam();
    // Both kinds of connection are set: reachability so that the panel has a video ready, and
    // isOnline so that a finished one pays.
    reach->Set(engine::Reachability::VIA_LOCAL_AREA);
    Start(3, 0);
    SetOnline(true);
    Offer(REWARD_TYPES::WATCHVIDEO);
    Click();
    auto* panel = engine.scenes().FindObjectOfType<game::SponsorPanel>();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(Shown(panel->m_objectPanel));
    EXPECT_EQ(panel->m_textCountdown->text(), panel->CountdownText(panel->m_clipSeconds));
    // 0 closes at once, before any time passes; a negative value leaves the panel to run out by
    // itself.
    if (c.closeAfter >= 0) {
        Seconds(c.closeAfter);
        engine.scenes().Find("btn_video")->GetComponent<engine::UiButton>()->InvokeClick();
    }
    // The closed cases also wait out the whole clip, so a countdown that ran on behind the closed
    // panel and paid at its end would be caught.
    Seconds(panel->m_clipSeconds + 1);
    EXPECT_FALSE(Shown(panel->m_objectPanel));
    EXPECT_EQ(gs().m_currentHits, c.paid ? m().m_rewardWatchVideo.rewardValue : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SponsorPanelPlays,
                         ::testing::Values(SponsorCase{"watched", -1, true},
                                           SponsorCase{"closed_at_once", 0, false},
                                           SponsorCase{"closed_at_four_seconds", 4, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RewardButtonTest, TheSponsorPanelIsNeverReadyOffline) {
    reach->Set(engine::Reachability::NOT_REACHABLE);
    Start(3, 0);
    EXPECT_FALSE(engine.platform().video().IsReady(ZRewardsMgr::kVideoPlacement));
    // Changed with the game running: readiness follows the connection at the time of the question,
    // not the one at the start.
    reach->Set(engine::Reachability::VIA_CARRIER);
    EXPECT_TRUE(engine.platform().video().IsReady(ZRewardsMgr::kVideoPlacement));
}

// ---------------------------------------------------------------- the shipped timings

struct PaceCase {
    const char* name;
    int missEvery; // seconds of game time between misses
    bool doesSocial;
};
void PrintTo(const PaceCase& c, std::ostream* os) { *os << c.name; }

class ShippedPace : public RewardButtonTest, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(ShippedPace, AnOfferEveryFewMinutesNeverOnTwoMissesInARow) {
    const PaceCase& c = GetParam();
    Start(3);
    // Start again from the shipped initial times.
    m().Start();
    int last = -1, previousMiss = -1000, longest = 0, first = -1;
    // An hour of play with no frames run: the timers are wound down by hand and each pass stands
    // for one miss. Misses every 20 s give 180 of them.
    for (int now = c.missEvery; now <= 3600; now += c.missEvery) {
        for (float* t : {&m().m_currentIncentifiedAdsTime, &m().m_currentRateUsTime, &m().m_currentLikeUsTime,
                         &m().m_currentMoreGamesTime, &m().m_currentFollowUsTime, &m().m_currentFreeCoin})
            *t -= static_cast<float>(c.missEvery);
        if (!m().WillShowRewardSuccess())
            continue;
        m().ShowRewardSuccess();
        // After an offer at 120 s with misses every 20 s, one at 140 s fails here. The start value
        // of -1000 matches no miss, so the first offer passes.
        EXPECT_NE(previousMiss, now - c.missEvery) << "offers on two misses in a row at " << now << " s";
        previousMiss = now;
        if (first < 0)
            first = now;
        if (last >= 0)
            longest = std::max(longest, now - last);
        last = now;
        // Stands for a player who does each social task offered: the pref marks it done, which
        // takes it out of the choice, and the remaining offers must keep the pace on their own.
        if (c.doesSocial)
            switch (m().m_currentRewardType) {
            case REWARD_TYPES::RATEUS:
                engine.prefs().SetInt("rewardRateUs", 1);
                break;
            case REWARD_TYPES::LIKEUS:
                engine.prefs().SetInt("rewardLikeUs", 1);
                break;
            case REWARD_TYPES::MOREGAMES:
                engine.prefs().SetInt("rewardMoreGames", 1);
                break;
            case REWARD_TYPES::FOLLOWUS:
                engine.prefs().SetInt("rewardFollowUs", 1);
                break;
            default:
                break;
            }
    }
    EXPECT_GT(first, 0);
    EXPECT_LE(first, 180) << "the first offer within three minutes";
    EXPECT_LE(longest, 300) << "never five minutes without an offer";
}

INSTANTIATE_TEST_SUITE_P(Cases, ShippedPace,
                         ::testing::Values(PaceCase{"every_10s", 10, false}, PaceCase{"every_15s", 15, true},
                                           PaceCase{"every_20s", 20, false},
                                           PaceCase{"every_20s_social", 20, true},
                                           PaceCase{"every_30s", 30, false}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
