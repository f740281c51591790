// SPDX-License-Identifier: MIT
// The ad manager's tries counter and its completion event.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "services/z_ads_mgr.h"
#include "test_support.h"

namespace {

using game::ZAdsMgr;

// Exercises the ad manager's wrapping tries counter and its static list of completion callbacks.
// The counter belongs to the component and is set to 0 by the first frame, so tests run one before
// they count. The callback list is shared by the whole class and starts empty with each new
// engine, which keeps the tests independent of each other.
class AdsMgrTest : public ::testing::Test {
protected:
    AdsMgrTest() {
        engine::SceneManager::ConstructionScope scope(engine.scenes());
        ads = &engine.scenes().CreateObject("Ads").AddComponent<ZAdsMgr>();
    }
    engine::Engine engine{testing_support::QuietConfig()};
    ZAdsMgr* ads;
};

// Empty callbacks that serve only as two distinct pointers to compare in the list.
void A() {}
void B() {}

TEST_F(AdsMgrTest, DontShowAdAnswersFalseEveryFourthCall) {
    engine.Frame(1.0 / 60);
    std::vector<bool> answers;
    for (int i = 0; i < 8; ++i)
        answers.push_back(ads->DontShowAd());
    // Calls four and eight answer false and put the counter back to 0, so eight calls end where
    // they began.
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true, false, true, true, true, false}));
    EXPECT_EQ(ads->m_currentTries, 0);
}

TEST_F(AdsMgrTest, ShowVideoAdCyclesZeroToThree) {
    ads->m_currentTries = 2; // the first frame starts it at 0
    engine.Frame(1.0 / 60);
    for (int i = 0; i < 5; ++i)
        ads->ShowVideoAd();
    // Five calls from 0 run through 1, 2, 3, 0 and 1.
    EXPECT_EQ(ads->m_currentTries, 1);
    // The rewarded call moves the same counter on, from 1 to 2.
    ads->ShowRewardedVideoAds();
    EXPECT_EQ(ads->m_currentTries, 2);
    EXPECT_FALSE(ads->HasRewardedVideoAd());
}

TEST_F(AdsMgrTest, RemoveTakesTheLastOccurrenceAndIgnoresStrangers) {
    ZAdsMgr::AddDidCompleteRewardedVideo(&A);
    ZAdsMgr::AddDidCompleteRewardedVideo(&B);
    ZAdsMgr::AddDidCompleteRewardedVideo(&A);
    ZAdsMgr::RemoveDidCompleteRewardedVideo(&A);
    // Removing the first occurrence instead would leave B, A. The third removal below finds no A
    // and must change nothing.
    EXPECT_EQ(*ZAdsMgr::didCompleteRewardedVideo(), (ZAdsMgr::CallbackList{&A, &B}));
    ZAdsMgr::RemoveDidCompleteRewardedVideo(&A);
    ZAdsMgr::RemoveDidCompleteRewardedVideo(&A);
    EXPECT_EQ(*ZAdsMgr::didCompleteRewardedVideo(), (ZAdsMgr::CallbackList{&B}));
}

// Each removal follows an add of B by the same thread, so there is a B to take, even if it is
// another thread's. All B entries cancel out and 4 * 500 = 2000 A entries remain; an
// unsynchronised update would lose some.
TEST_F(AdsMgrTest, AddsFromManyThreadsAreNeverLost) {
    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < kEach; ++i) {
                ZAdsMgr::AddDidCompleteRewardedVideo(&A);
                ZAdsMgr::AddDidCompleteRewardedVideo(&B);
                ZAdsMgr::RemoveDidCompleteRewardedVideo(&B);
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(ZAdsMgr::didCompleteRewardedVideo()->size(), size_t(kThreads * kEach));
}

TEST(AdsMgrEvent, AFreshEngineStartsWithAnEmptyList) {
    {
        // The inner scope destroys this engine, with a callback still registered, before the
        // second one is built.
        engine::Engine first{testing_support::QuietConfig()};
        ZAdsMgr::AddDidCompleteRewardedVideo(&A);
    }
    engine::Engine second{testing_support::QuietConfig()};
    EXPECT_TRUE(ZAdsMgr::didCompleteRewardedVideo()->empty());
}

} // namespace
