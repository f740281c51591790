// SPDX-License-Identifier: MIT
// The consent panel: the accept box and its tick, OK only while ticked, the fade, the policy page.
#include "services/z_privacy_mgr.h"

#include "content/services_builder.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_graphic.h"
#include "game_fixture.h"
#include "platform/url/fake_url_opener.h"

namespace {

class PrivacyTest : public testing_support::GameFixture {
protected:
    PrivacyTest() {
        // Has to be set before StartGame, where the panel is created.
        content::ServicesOptions::showConsentWhenMissing() = true;
        auto u = std::make_unique<engine::FakeUrlOpener>();
        urls = u.get();
        engine.platform().SetUrls(std::move(u));
    }
    // The search returns active panels only, so this gives null once the panel is hidden. Tests
    // that follow the fade to its end keep the pointer from before it.
    game::ZPrivacyMgr* Panel() {
        auto all = engine.scenes().FindObjectsOfType<game::ZPrivacyMgr>();
        return all.empty() ? nullptr : all.front();
    }
    bool Ticked() { return Panel()->m_checkAcceptGfx->activeSelf(); }
    engine::FakeUrlOpener* urls = nullptr;
};

TEST_F(PrivacyTest, OkTakesInputOnlyWhileTheBoxIsTicked) {
    StartGame();
    // Plays are counted from here, so sounds made during start-up don't matter.
    const int sounds = PlaysOf("button");
    ASSERT_NE(Panel(), nullptr) << "shown on a first start";
    EXPECT_FALSE(Ticked());
    EXPECT_FALSE(Click("privacy_ok")) << "OK before ticking does nothing";
    EXPECT_EQ(Panel()->m_OkButton->alpha(), 0.75f);
    ASSERT_TRUE(Click("privacy_accept"));
    EXPECT_TRUE(Ticked());
    EXPECT_EQ(Panel()->m_OkButton->alpha(), 1.0f);
    EXPECT_TRUE(Panel()->m_OkButton->blocksRaycasts());
    ASSERT_TRUE(Click("privacy_accept"));
    EXPECT_FALSE(Ticked()) << "the box can be unticked";
    EXPECT_FALSE(Panel()->m_OkButton->interactable());
    EXPECT_FALSE(Panel()->m_OkButton->blocksRaycasts());
    EXPECT_FALSE(engine.prefs().HasKey("PrivacyOk"));
    // Two, for the tick and the untick: the early press on OK was not taken and made no sound.
    EXPECT_EQ(PlaysOf("button") - sounds, 2) << "a sound per press that was taken";
}

TEST_F(PrivacyTest, OkStoresConsentAndFadesOutIgnoringPressesMeanwhile) {
    StartGame();
    game::ZPrivacyMgr* panel = Panel();
    Click("privacy_accept");
    ASSERT_TRUE(Click("privacy_ok"));
    EXPECT_EQ(engine.prefs().GetInt("PrivacyOk"), 1);
    Frame(2);
    EXPECT_TRUE(panel->isTransitioning());
    const int sounds = PlaysOf("button");
    // The presses' return values are left unchecked; what counts is that no sound, tick or opened
    // page follows from them.
    Click("privacy_accept");
    Click("privacy_policy");
    EXPECT_EQ(PlaysOf("button"), sounds) << "presses while fading make no sound";
    EXPECT_TRUE(Ticked()) << "and change nothing";
    EXPECT_TRUE(urls->calls().empty());
    // From alpha 1 at 1.5 a game second, about two thirds of a game second (time runs 1.1 times fast).
    Seconds(0.55);
    EXPECT_TRUE(panel->object().activeSelf());
    Seconds(0.1);
    EXPECT_FALSE(panel->object().activeSelf());
}

TEST_F(PrivacyTest, PressesInTheFrameOfOkAreIgnoredAndTheFadeRunsOnce) {
    StartGame();
    game::ZPrivacyMgr* panel = Panel();
    Click("privacy_accept");
    const int sounds = PlaysOf("button");
    // All in one frame: the panel's alpha is still 1 until the fade's first step.
    ASSERT_TRUE(Click("privacy_ok"));
    Click("privacy_ok");
    Click("privacy_accept");
    EXPECT_TRUE(panel->isTransitioning());
    EXPECT_EQ(PlaysOf("button") - sounds, 1) << "only the first OK is taken";
    EXPECT_TRUE(Ticked());
    Seconds(0.55);
    // 0.55 s is 0.605 game seconds, so the fade has taken off about 0.91 and some alpha is left;
    // by 0.65 s it is over. Two fades running at once would have hidden the panel in about half
    // the time.
    EXPECT_TRUE(panel->object().activeSelf()) << "one fade, at its own pace";
    Seconds(0.1);
    EXPECT_FALSE(panel->object().activeSelf());
}

TEST_F(PrivacyTest, ThePolicyButtonOpensThePageBeforeAndAfterTickingAndLeavesThePanel) {
    StartGame();
    ASSERT_TRUE(Click("privacy_policy"));
    Click("privacy_accept");
    ASSERT_TRUE(Click("privacy_policy"));
    // Exactly two entries, one for the press before ticking and one for the press after it.
    EXPECT_EQ(urls->calls(), std::vector<std::string>(2, "https://tinbounce.example/privacy"));
    EXPECT_TRUE(Ticked());
    EXPECT_FALSE(Panel()->isTransitioning());
    EXPECT_TRUE(Panel()->object().activeSelf());
}

TEST_F(PrivacyTest, StoredConsentKeepsThePanelInactiveFromCreation) {
    // Consent has to be stored before the start, because the panel's state is settled when it is
    // created.
    engine.prefs().SetInt("PrivacyOk", 1);
    StartGame();
    EXPECT_EQ(Panel(), nullptr) << "no active panel";
    EXPECT_FALSE(Click("privacy_accept"));
}

} // namespace
