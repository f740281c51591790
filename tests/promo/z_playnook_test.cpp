// SPDX-License-Identifier: MIT
// The cross-promotion panel in the real game scene: the list it builds, the store checks, the slide and
// its input guard, the back key, the counter, the badges, the notch and the scroll.
#include <vector>

#include "content/scenes.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "promo/playnook_btn_tag.h"
#include "promo_fixture.h"

namespace {

using testing_support::Entry;
using testing_support::GameList;

// Drives the promotion panel inside the running game scene and reads the outcome from its public
// state, the log and the fakes. A test starts the game with a document, opens the panel with
// Initialize and lets game time pass; a tap, the back key or ButtonCallback(0) then closes it.
// Store answers must be in place before Initialize, since that starts the checks. The featured
// game has its own slot, so indexes into NookGameList and NookGameListBtn count the grid alone.
// The last tests also install packages on the pretend device.
class PlaynookTest : public testing_support::PromoFixture {
protected:
    std::vector<std::string> GridIds() {
        std::vector<std::string> ids;
        for (const auto& g : nook().NookGameList) ids.push_back(g.BundleId);
        return ids;
    }
};

// Each odd entry tries a rule of the list: the running app's own id is left out, tag 0 makes
// a.feat the featured game wherever it stands, and the tag of a.two is a string that is read like
// a number.
const std::string kFive = GameList({Entry("org.tinbounce.game", "Tinbounce", "1"), Entry("a.one", "One", "2"),
                                    Entry("a.feat", "Feat", "0"), Entry("a.two", "Two", "\"1\""),
                                    Entry("a.three", "Three", "2")});

TEST_F(PlaynookTest, FiveEntriesGiveTheFeaturedGameAndThreeButtonsInOrder) {
    StartWith(kFive);
    EXPECT_FALSE(nook().PanelEnabled());
    OpenAndSettle();
    EXPECT_TRUE(nook().PanelEnabled());
    ASSERT_NE(nook().currentFeatured, nullptr);
    EXPECT_EQ(nook().currentFeatured->BundleId, "a.feat");
    EXPECT_EQ(GridIds(), (std::vector<std::string>{"a.one", "a.two", "a.three"}));
    ASSERT_EQ(nook().NookGameListBtn.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_NE(nook().NookGameListBtn[i], nullptr);
        EXPECT_EQ(nook().NookGameListBtn[i]->object().name(), "promo_game_" + std::to_string(i));
        // The button points at the list's own element, not at a copy, so the elements must not
        // move while buttons use them.
        EXPECT_EQ(nook().NookGameListBtn[i]->data, &nook().NookGameList[i]);
    }
    EXPECT_EQ(Counter(), "0/4");
}

// There is one featured slot. a.first loses it to a.second and does not fall back into the grid.
TEST_F(PlaynookTest, TheLaterOfTwoFeaturedEntriesWinsAndTheEarlierShowsNowhere) {
    StartWith(GameList({Entry("a.first", "A", "0"), Entry("a.grid", "B", "1"), Entry("a.second", "C", "0")}));
    OpenAndSettle();
    EXPECT_EQ(nook().currentFeatured->BundleId, "a.second");
    EXPECT_EQ(GridIds(), std::vector<std::string>{"a.grid"});
}

// A scripted answer for one store page and the Tag the check must leave: 3 for a 404, otherwise
// -1. Status 0 stands for no answer at all.
struct StoreAnswer {
    const char* name;
    engine::HttpResponse response;
    int tag;
};
void PrintTo(const StoreAnswer& a, std::ostream* os) { *os << a.name; }

class StoreCheckTest : public PlaynookTest, public ::testing::WithParamInterface<StoreAnswer> {};

// a.two has grid index 1, which also ends the log line. After a 200 its Tag is -1 but its badge
// still reads HOT from document tag 2, so the badge cannot be worked out from Tag once the check
// is done.
TEST_P(StoreCheckTest, OnlyANotFoundMarksTheGameUnavailable) {
    http->Script(Store("a.two"), GetParam().response);
    StartWith(GameList({Entry("a.feat", "F", "0"), Entry("a.one", "One", "1"), Entry("a.two", "Two", "2")}));
    OpenAndSettle();
    const game::PlaynookData& game = nook().NookGameList[1];
    EXPECT_EQ(game.Tag, GetParam().tag);
    game::PlaynookBtn& btn = *nook().NookGameListBtn[1];
    const bool unavailable = GetParam().tag == 3;
    EXPECT_EQ(btn.m_ButtonComponent->enabled(), !unavailable);
    EXPECT_EQ(btn.m_ImageComponent->color().r, unavailable ? 0.5f : 1.0f);
    // The badge: style 3 when unavailable, else the style its document tag gave it.
    EXPECT_TRUE(btn.gameTag->object().activeSelf());
    EXPECT_EQ(btn.gameTag->m_TextComponent->text(), unavailable ? "SOON" : "HOT");
    EXPECT_TRUE(testing_support::Logged(engine, engine::LogLevel::INFO,
                                        "response: " + std::to_string(GetParam().response.status) + "_" +
                                            Store("a.two") + "_1"));
    if (unavailable) {
        Tap("promo_game_1");
        EXPECT_TRUE(urls->calls().empty()) << "a greyed button takes no taps";
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, StoreCheckTest,
                         ::testing::Values(StoreAnswer{"NotFound", {404, "", "gone"}, 3},
                                           StoreAnswer{"Found", {200, "", "<html>"}, -1},
                                           StoreAnswer{"NoAnswer", {0, "could not connect", ""}, -1}),
                         [](const auto& p) { return std::string(p.param.name); });

// Left bare, the & would end the id parameter and the # would begin a fragment, so the store would
// get the id "a". The check's web address and the market link both need the encoding.
TEST_F(PlaynookTest, PackageIdsArePercentEncodedInTheStoreAddresses) {
    StartWith(GameList({Entry("a.feat", "F", "0"), Entry("a&b=c#d", "One", "1")}));
    OpenAndSettle();
    ASSERT_FALSE(http->calls().empty());
    EXPECT_EQ(http->calls().back().url, Store("a%26b%3Dc%23d"));
    Tap("promo_game_0");
    ASSERT_FALSE(urls->calls().empty());
    EXPECT_EQ(urls->calls().front(), "market://details?id=a%26b%3Dc%23d");
}

TEST_F(PlaynookTest, TapsWaitForTheGuardAndTheSlideEndsLater) {
    StartWith(kFive);
    nook().Initialize();
    engine::Transform& root = nook().GameRoot->transform();
    EXPECT_FLOAT_EQ(root.localPosition().y, -750);
    // The waits bracket two moments: taps come back between about 0.3 and 0.37 s after opening,
    // and the slide up from -750 settles between 0.37 and 0.52 s. A change to either duration in
    // the panel means moving these waits.
    GameSeconds(0.3);
    EXPECT_FALSE(nook().isInteractable());
    Tap("promo_game_0");
    Tap("promo_featured");
    EXPECT_TRUE(urls->calls().empty()) << "taps during the slide do nothing";
    EXPECT_TRUE(nook().PanelEnabled());
    GameSeconds(0.07);
    EXPECT_TRUE(nook().isInteractable());
    EXPECT_LT(root.localPosition().y, -1) << "still settling when taps come back";
    GameSeconds(0.15);
    EXPECT_NEAR(root.localPosition().y, 0, 1e-3);
    Tap("promo_game_0");
    EXPECT_EQ(urls->calls(), std::vector<std::string>{"market://details?id=a.one"});
    EXPECT_FALSE(nook().PanelEnabled()) << "a launch closes the panel at once";
    EXPECT_FALSE(nook().m_GraphicRaycaster->enabled());
}

TEST_F(PlaynookTest, WhereTheStoreLinkHasNoHandlerItsWebPageOpens) {
    StartWith(kFive);
    // The fake now refuses the web page too, but it records refused addresses, so both attempts
    // show in their order.
    urls->SetAnswer(false);
    OpenAndSettle();
    Tap("promo_featured");
    EXPECT_EQ(urls->calls(), (std::vector<std::string>{"market://details?id=a.feat", Store("a.feat")}));
}

TEST_F(PlaynookTest, TheBackKeyWaitsForTheGuardThenSlidesThePanelOut) {
    StartWith(kFive);
    nook().Initialize();
    // Counted after the opening, so a sound made by opening cannot pass for the close sound.
    const int buttonsBefore = PlaysOf("button");
    GameSeconds(0.1);
    engine.input().Push({engine::InputEvent::Type::KEY_DOWN, {}, engine::Key::BACK});
    Frame();
    EXPECT_FALSE(engine.quitRequested()) << "the open panel takes the back key, even while it cannot act";
    EXPECT_TRUE(nook().PanelEnabled());
    EXPECT_EQ(PlaysOf("button"), buttonsBefore);
    GameSeconds(0.4);
    engine.input().Push({engine::InputEvent::Type::KEY_UP, {}, engine::Key::BACK});
    engine.input().Push({engine::InputEvent::Type::KEY_DOWN, {}, engine::Key::BACK});
    Frame();
    EXPECT_EQ(PlaysOf("button"), buttonsBefore + 1) << "the close sound";
    EXPECT_FALSE(nook().isInteractable());
    EXPECT_TRUE(nook().PanelEnabled()) << "still sliding out";
    // Closing by the key switches the panel off at the end of the slide, within this 0.36 s, where
    // a launch does so at once.
    GameSeconds(0.36);
    EXPECT_FALSE(nook().PanelEnabled());
    EXPECT_FALSE(engine.quitRequested());
}

TEST_F(PlaynookTest, ReopeningDuringTheSlideOutKeepsThePanelOpen) {
    StartWith(kFive);
    OpenAndSettle();
    // Presses close. The slide-out is still under way 0.2 s later, and the final 0.6 s run well
    // past its end, so a closing step left over from it would switch the reopened panel off and
    // fail the test.
    nook().ButtonCallback(0);
    GameSeconds(0.2);
    nook().Initialize();
    GameSeconds(0.6);
    EXPECT_TRUE(nook().PanelEnabled());
    EXPECT_TRUE(nook().isInteractable());
    EXPECT_NEAR(nook().GameRoot->transform().localPosition().y, 0, 1e-3);
}

// The document's 3 greys the button, and the 200 that follows turns Tag to -1 without undoing
// that. Tag alone therefore does not say whether a game takes taps; the button's enabled state
// does.
TEST_F(PlaynookTest, GamesOfTagThreeAreGreyAndTakeNoTaps) {
    StartWith(GameList({Entry("a.feat", "F", "0"), Entry("a.gone", "G", "3"), Entry("a.here", "H", "1")}));
    http->SetFallback({200, "", ""});
    OpenAndSettle();
    game::PlaynookBtn& gone = *nook().NookGameListBtn[0];
    EXPECT_FALSE(gone.m_ButtonComponent->enabled());
    EXPECT_EQ(gone.m_ImageComponent->color(), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(nook().NookGameList[0].Tag, -1) << "the store check found it after all...";
    EXPECT_FALSE(gone.m_ButtonComponent->enabled()) << "...but nothing switches the button back on";
    Tap("promo_game_0");
    EXPECT_TRUE(urls->calls().empty());
}

// With answers held back, tag 1 reads NEW and tag 2 reads HOT. The featured slot reads GET, and
// its sprite path ends in the entry's gameName.
TEST_F(PlaynookTest, BadgesShowTheTagStyleAndTheFeaturedSlotKeepsItsOwnLook) {
    http->SetHold(true); // no store answers: the document's tags stand
    StartWith(GameList({Entry("a.feat", "F", "0"), Entry("a.new", "N", "1"), Entry("a.hot", "H", "2")}));
    OpenAndSettle();
    EXPECT_EQ(nook().NookGameListBtn[0]->gameTag->m_TextComponent->text(), "NEW");
    EXPECT_EQ(nook().NookGameListBtn[1]->gameTag->m_TextComponent->text(), "HOT");
    game::PlaynookBtnTag& featured = *nook().FeaturedGame->gameTag;
    EXPECT_TRUE(featured.object().activeSelf());
    EXPECT_EQ(featured.m_TextComponent->text(), "GET");
    EXPECT_EQ(nook().FeaturedGame->m_ImageComponent->sprite(), "Playnook/Icons/F");
}

struct Reopening {
    const char* name;
    bool visitAnotherStyle; // between the openings the player plays the bottle style and comes back
};
void PrintTo(const Reopening& r, std::ostream* os) { *os << r.name; }

class BadgeReopeningTest : public PlaynookTest, public ::testing::WithParamInterface<Reopening> {};

// The looks come from different sources: tags 1, 2 and 3 for the first three, and for a.gone a 404
// that overrides its tag 1. The found a.hot has Tag -1 after its check, so a badge chosen again
// from Tag in the same visit would lose HOT.
TEST_P(BadgeReopeningTest, EveryBadgeKeepsItsOwnLookAtTheNextOpening) {
    http->Script(Store("a.hot"), {200, "", "<html>"});
    http->Script(Store("a.gone"), {404, "", "gone"}); // the store says it is not there: SOON
    StartWith(GameList({Entry("a.feat", "F", "0"), Entry("a.new", "N", "1"), Entry("a.hot", "H", "2"),
                        Entry("a.soon", "S", "3"), Entry("a.gone", "G", "1")}));
    const std::vector<std::string> looks{"NEW", "HOT", "SOON", "SOON"};
    // Calls nook() afresh each time instead of holding a reference, because the scene loads in
    // between may leave another panel as the instance.
    auto expectLooks = [&](const char* when) {
        EXPECT_EQ(nook().FeaturedGame->gameTag->m_TextComponent->text(), "GET") << when << ": the featured look";
        ASSERT_EQ(nook().NookGameListBtn.size(), looks.size());
        for (size_t i = 0; i < looks.size(); ++i) {
            const game::PlaynookBtnTag& badge = *nook().NookGameListBtn[i]->gameTag;
            EXPECT_TRUE(badge.object().activeSelf()) << when << ": " << nook().NookGameList[i].BundleId;
            EXPECT_EQ(badge.m_TextComponent->text(), looks[i]) << when << ": " << nook().NookGameList[i].BundleId;
        }
    };
    OpenAndSettle();
    expectLooks("first opening");
    nook().ButtonCallback(0);
    GameSeconds(0.5);
    if (GetParam().visitAnotherStyle) {
        engine::Objects::LoadScene(content::kBottleScene);
        Frame(3);
        engine::Objects::LoadScene(content::kGameScene);
        Frame(3);
    }
    OpenAndSettle();
    expectLooks("next opening");
}

INSTANTIATE_TEST_SUITE_P(Openings, BadgeReopeningTest,
                         ::testing::Values(Reopening{"InTheSameVisit", false}, Reopening{"AfterABottleVisit", true}),
                         [](const auto& p) { return std::string(p.param.name); });

// Both openings run with the notch set, so a shift applied each time would give barY - 50 instead
// of barY - 25. The top edge of the games region drops by the same 25, which keeps it in step with
// the bar.
TEST_F(PlaynookTest, TheNotchLowersTheTopBarOnlyAtTheFirstOpening) {
    StartWith(kFive);
    gs().m_hasNotch = true;
    const float barY = nook().m_TopBarRect->anchoredPosition().y;
    OpenAndSettle();
    nook().ButtonCallback(0);
    GameSeconds(0.5);
    OpenAndSettle();
    EXPECT_FLOAT_EQ(nook().m_TopBarRect->anchoredPosition().y, barY - 25);
    EXPECT_EQ(nook().m_GamesRegionRect->offsetMax(), (engine::Vec2{0, -25}));
}

TEST_F(PlaynookTest, ReopeningScrollsTheGridBackToTheTop) {
    // One featured game and twelve for the grid. GameList cannot build this in a loop, as the
    // length of an initializer list is fixed in the source.
    std::string many = R"({"GameList": [)" + Entry("a.feat", "F", "0");
    // Appended piece by piece: g++ 12 -O2 warns falsely (-Wrestrict) on a literal + a temporary string.
    for (int i = 0; i < 12; ++i) many.append(",").append(Entry("a.g" + std::to_string(i), "G", "1"));
    StartWith(many + "]}");
    OpenAndSettle();
    // 0 is the bottom of the list and 1 the top. The next check makes sure the position really
    // moved, or the final 1 would prove nothing.
    nook().m_ScrollRect->SetVerticalNormalizedPosition(0);
    EXPECT_LT(nook().m_ScrollRect->verticalNormalizedPosition(), 0.01f) << "the list is longer than the view";
    nook().ButtonCallback(0);
    GameSeconds(0.5);
    OpenAndSettle();
    EXPECT_FLOAT_EQ(nook().m_ScrollRect->verticalNormalizedPosition(), 1);
}

// A faulty document with the grid size and counter text it must still give. The counter's total is
// the number of entries less one, usable or not, and 0 when the document cannot be read.
struct BadDocument {
    const char* name;
    std::string text;
    size_t grid;
    std::string counter;
};
void PrintTo(const BadDocument& d, std::ostream* os) { *os << d.name; }

class BadDocumentTest : public PlaynookTest, public ::testing::WithParamInterface<BadDocument> {};

TEST_P(BadDocumentTest, ThePanelStillOpensShowsWhatIsValidAndCloses) {
    StartWith(GetParam().text);
    OpenAndSettle();
    EXPECT_TRUE(nook().isInteractable());
    EXPECT_EQ(nook().NookGameList.size(), GetParam().grid);
    EXPECT_EQ(Counter(), GetParam().counter);
    bool warned = false;
    // rfind from position 0 can match only at the start, so this asks whether a log line begins
    // with the panel's prefix.
    for (const auto& e : engine.log().entries()) warned |= e.text.rfind("Playnook: ", 0) == 0;
    EXPECT_TRUE(warned);
    nook().ButtonCallback(0);
    GameSeconds(0.4);
    EXPECT_FALSE(nook().PanelEnabled());
}

// Two entries without a featured game give 0/1. Four entries give 0/3 though only a.f and a.z are
// usable: a.x lacks its name and tag, and the tag of a.y is no number, which leaves a.z alone in
// the grid. MissingIcon has a single entry, hence 0/0.
INSTANTIATE_TEST_SUITE_P(
    Documents, BadDocumentTest,
    ::testing::Values(BadDocument{"NotJson", "GameList: none", 0, "0/0"},
                      BadDocument{"NoFeaturedGame", GameList({Entry("a.x", "X", "1"), Entry("a.y", "Y", "2")}), 2, "0/1"},
                      BadDocument{"BrokenEntriesLeftOut",
                                  GameList({Entry("a.f", "F", "0"), R"({"bundleId": "a.x"})", Entry("a.y", "Y", "\"z\""),
                                            Entry("a.z", "Z", "1")}),
                                  1, "0/3"},
                      BadDocument{"MissingIcon", GameList({Entry("a.f", "NoSuchIcon", "0")}), 0, "0/0"}),
    [](const auto& p) { return std::string(p.param.name); });

// The slot keeps null data and a hidden image. Its button can still be found, since Tap fails
// otherwise, but tapping it opens nothing and leaves the panel up.
TEST_F(PlaynookTest, WithoutAFeaturedGameTheSlotStaysEmpty) {
    StartWith(GameList({Entry("a.x", "X", "1")}));
    OpenAndSettle();
    EXPECT_EQ(nook().FeaturedGame->data, nullptr);
    EXPECT_FALSE(nook().FeaturedGame->m_ImageComponent->object().activeSelf());
    Tap("promo_featured");
    EXPECT_TRUE(urls->calls().empty());
    EXPECT_TRUE(nook().PanelEnabled());
}

// The packaged document has eight entries: less one that reads 0/7, and without the running app
// and the featured game six stay in the grid.
TEST_F(PlaynookTest, ThePackagedListHasAnIconForEveryGameAndNoProblems) {
    StartWith();
    OpenAndSettle();
    for (const auto& e : engine.log().entries()) EXPECT_EQ(e.text.rfind("Playnook: ", 0), std::string::npos) << e.text;
    EXPECT_EQ(Counter(), "0/7");
    EXPECT_EQ(nook().NookGameList.size(), 6u);
}

} // namespace

namespace {

using testing_support::Entry;
using testing_support::GameList;

class PlaynookInstallTest : public testing_support::PromoFixture {};

// Packages are installed before the game starts, so the first opening already sees them. Of the
// three, the running app is not counted, which gives 2 of 7 and leaves five games to check in the
// store.
TEST_F(PlaynookInstallTest, TwoInstalledOfTheEightEntryListReadTwoOfSeven) {
    packages->Install("org.tinbounce.pocketorbit"); // the featured game
    packages->Install("org.tinbounce.skyferry");
    packages->Install("org.tinbounce.game"); // the running app itself never counts
    StartWith();
    OpenAndSettle();
    EXPECT_EQ(Counter(), "2/7");
    EXPECT_EQ(nook().TotalAppsInstalled(), 2);
    EXPECT_FALSE(nook().FeaturedGame->gameTag->object().activeSelf()) << "installed: no badge";
    game::PlaynookBtn& ferry = *nook().NookGameListBtn[1];
    EXPECT_EQ(ferry.data->BundleId, "org.tinbounce.skyferry");
    EXPECT_FALSE(ferry.gameTag->object().activeSelf());
    for (const auto& call : http->calls()) EXPECT_EQ(call.url.find("skyferry"), std::string::npos) << "no store check";
    EXPECT_EQ(http->calls().size(), 5u) << "one check per listed game not installed";
}

// The second opening only refreshes: it tests again what is installed and hides those badges, but
// keeps the first counter and asks the store nothing. With a.feat and a.two installed, a recount
// would read 2/2.
TEST_F(PlaynookInstallTest, AGameInstalledBetweenOpeningsLosesItsBadgeButTheCounterKeepsItsFirstValue) {
    StartWith(GameList({Entry("a.feat", "F", "0"), Entry("a.one", "One", "1"), Entry("a.two", "Two", "2")}));
    OpenAndSettle();
    EXPECT_TRUE(nook().NookGameListBtn[1]->gameTag->object().activeSelf());
    nook().ButtonCallback(0);
    GameSeconds(0.5);
    packages->Install("a.two");
    packages->Install("a.feat");
    const size_t checks = http->calls().size();
    OpenAndSettle();
    EXPECT_TRUE(testing_support::Logged(engine, engine::LogLevel::INFO, "Refresh!"));
    EXPECT_FALSE(nook().NookGameListBtn[1]->gameTag->object().activeSelf());
    EXPECT_TRUE(nook().NookGameListBtn[0]->gameTag->object().activeSelf());
    EXPECT_FALSE(nook().FeaturedGame->gameTag->object().activeSelf());
    EXPECT_EQ(Counter(), "0/2");
    EXPECT_EQ(http->calls().size(), checks) << "a refresh starts no store check";
}

TEST_F(PlaynookInstallTest, AnInstalledGameLaunchesInsteadOfOpeningTheStore) {
    packages->Install("a.one");
    StartWith(GameList({Entry("a.feat", "F", "0"), Entry("a.one", "One", "1")}));
    OpenAndSettle();
    Tap("promo_game_0");
    EXPECT_EQ(packages->launched(), std::vector<std::string>{"a.one"});
    EXPECT_TRUE(urls->calls().empty());
    EXPECT_FALSE(nook().PanelEnabled());
    // Unlike the back key, a launch does not clear this flag, so it can be true on a closed panel;
    // PanelEnabled tells whether the panel is open.
    EXPECT_TRUE(nook().isInteractable()) << "a launch leaves the flag as it was";
}

// a.one is on the device, so isInstalled can be false only because the call fails: an error while
// asking is read as not installed. The tap then launches nothing, and the panel closes all the
// same.
TEST_F(PlaynookInstallTest, AFailingInstallTestCountsAsNotInstalledAndAFailingLaunchStillCloses) {
    packages->Install("a.one");
    bridge().FailOn("android.content.pm.PackageManager", "getLaunchIntentForPackage");
    StartWith(GameList({Entry("a.feat", "F", "0"), Entry("a.one", "One", "1")}));
    OpenAndSettle();
    EXPECT_FALSE(nook().NookGameList[0].isInstalled);
    Tap("promo_game_0");
    EXPECT_TRUE(packages->launched().empty());
    EXPECT_FALSE(nook().PanelEnabled());
}

} // namespace
