// SPDX-License-Identifier: MIT
// The rate and follow managers: their stored flags and the links they open.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "framework/z_game_mgr.h"
#include "platform/url/fake_url_opener.h"
#include "services/z_follow_us_mgr.h"
#include "services/z_rate_us_mgr.h"
#include "test_support.h"

namespace {

class SocialLinksTest : public ::testing::Test {
protected:
    SocialLinksTest() {
        // The raw pointer is taken before the move because the platform then owns the fake; urls
        // only observes it.
        auto u = std::make_unique<engine::FakeUrlOpener>();
        urls = u.get();
        engine.platform().SetUrls(std::move(u));
    }
    // Called by each test rather than by the constructor, so that a test can put flags in the
    // prefs before the managers exist.
    void Build() {
        engine::SceneManager::ConstructionScope scope(engine.scenes());
        auto& mgr = engine.scenes().CreateObject("Managers").AddComponent<game::ZGameMgr>();
        mgr.RATEUS_URL_ANDROID = "market://details?id=tb";
        mgr.LIKEUS_URL_ANDROID = "https://like.example/";
        mgr.FOLLOWUS_URL_ANDROID = "https://follow.example/";
        // The empty address is a case of its own: the last test expects it to reach the opener as
        // an empty string.
        mgr.MOREGAMES_URL_ANDROID = "";
        rate = &engine.scenes().CreateObject("Rate").AddComponent<game::ZRateUsMgr>();
        follow = &engine.scenes().CreateObject("Follow").AddComponent<game::ZFollowUsMgr>();
    }
    engine::Engine engine{testing_support::QuietConfig()};
    engine::FakeUrlOpener* urls;
    game::ZRateUsMgr* rate = nullptr;
    game::ZFollowUsMgr* follow = nullptr;
};

TEST_F(SocialLinksTest, FirstRunWritesZeroLaterRunsKeepTheStoredFlags) {
    Build();
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(engine.prefs().HasKey("rateus"));
    EXPECT_TRUE(engine.prefs().HasKey("followus"));
    EXPECT_EQ(rate->isRateUs, 0);
    EXPECT_EQ(follow->isFollowUs, 0);
}

TEST_F(SocialLinksTest, StoredFlagsAreReadAsTheyAre) {
    engine.prefs().SetInt("rateus", 3);
    engine.prefs().SetInt("followus", 1);
    Build();
    engine.Frame(1.0 / 60);
    // 3 is neither 0 nor 1, so it shows that the stored number comes through as it is and is not
    // reduced to a yes or no.
    EXPECT_EQ(rate->isRateUs, 3);
    EXPECT_EQ(follow->isFollowUs, 1);
    EXPECT_EQ(engine.prefs().GetInt("rateus"), 3);
}

TEST_F(SocialLinksTest, EachOperationOpensItsSettingUnchangedAnEmptyOneIncluded) {
    Build();
    engine.Frame(1.0 / 60);
    rate->RateUs();
    follow->LikeUs();
    follow->FollowUs();
    follow->MoreGames();
    // The whole list is compared, so an extra, missing, altered or reordered call fails the test
    // as well.
    EXPECT_EQ(urls->calls(), (std::vector<std::string>{"market://details?id=tb", "https://like.example/",
                                                       "https://follow.example/", ""}));
}

} // namespace
