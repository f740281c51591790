// SPDX-License-Identifier: MIT
// The game manager: overlay switching, the online flag on resume, the reminder delays and the probe.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "framework/home_scene.h"
#include "framework/pause_scene.h"
#include "framework/results_scene.h"
#include "framework/z_game_mgr.h"
#include "platform/http/fake_http_client.h"
#include "platform/network/fake_network_reachability.h"
#include "platform/http/local_http_server.h"
#include "test_support.h"

namespace {

using game::ZGameMgr;

// Drives ZGameMgr inside a quiet engine, with fake reachability for the online flag and a local
// server or fake client for the connection probe. The fixture builds the manager, a pause object
// and three overlays; the first Frame call lets the manager start, after which tests call it or
// push app events and read its public fields. Most probe tests script a reply, point
// m_probeAddress and m_probeMarker at it, and check what CheckInternet leaves in isOnline. The
// others look at the text or the request that GetHtmlFromUri produces.
class GameMgrTest : public ::testing::Test {
protected:
    GameMgrTest() {
        auto r = std::make_unique<engine::FakeNetworkReachability>();
        // The raw pointer is taken before the move hands ownership to the platform; tests use it
        // to change the answer later.
        reach = r.get();
        engine.platform().SetReachability(std::move(r));
        engine::SceneManager::ConstructionScope scope(engine.scenes());
        mgr = &engine.scenes().CreateObject("Managers").AddComponent<ZGameMgr>();
        mgr->m_pauseObject = &engine.scenes().CreateObject("Pause");
        home = &engine.scenes().CreateObject("HomeScene").AddComponent<game::HomeScene>();
        game = &engine.scenes().CreateObject("GameScene").AddComponent<game::PauseScene>();
        results = &engine.scenes().CreateObject("ResultsScene").AddComponent<game::ResultsScene>();
        mgr->m_listGameScenes = {home, game, results};
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
    }
    // Declared first, so it is ready when the constructor body uses it. The pointers below refer
    // to objects the engine holds and are not deleted here.
    engine::Engine engine{testing_support::QuietConfig()};
    engine::FakeNetworkReachability* reach;
    ZGameMgr* mgr;
    game::ZGameScene *home, *game, *results;
};

TEST_F(GameMgrTest, StartShowsTheGameOverlayHidesThePauseAndReadsReachability) {
    // Set before the first frame, because that is when the manager starts and reads it.
    reach->Set(engine::Reachability::VIA_LOCAL_AREA);
    Frame();
    EXPECT_FALSE(home->object().activeSelf());
    EXPECT_TRUE(game->object().activeSelf());
    EXPECT_FALSE(results->object().activeSelf());
    EXPECT_FALSE(mgr->m_pauseObject->activeSelf());
    EXPECT_TRUE(mgr->isOnline);
    EXPECT_FALSE(mgr->isPause);
}

TEST_F(GameMgrTest, ShowAndHideByName) {
    Frame();
    mgr->ShowScene("HomeScene");
    EXPECT_TRUE(home->object().activeSelf());
    EXPECT_FALSE(game->object().activeSelf());
    mgr->HideScene("ResultsScene"); // not active: the active one stays
    EXPECT_TRUE(home->object().activeSelf());
    // An unknown name still switches the active overlay off, which leaves none showing.
    mgr->ShowScene("NoSuchScene");
    EXPECT_FALSE(home->object().activeSelf() || game->object().activeSelf() || results->object().activeSelf());
    mgr->ShowScene("GameScene");
    mgr->HideScene("GameScene");
    EXPECT_FALSE(game->object().activeSelf());
}

TEST_F(GameMgrTest, AResumeRefreshesTheOnlineFlagUnlessAnOutsidePageWasOpened) {
    reach->Set(engine::Reachability::NOT_REACHABLE);
    Frame();
    EXPECT_FALSE(mgr->isOnline);
    reach->Set(engine::Reachability::VIA_CARRIER);
    // The flag works once: the next resume skips the refresh and clears it. Reachability already
    // reports a carrier here, so isOnline staying false shows that the refresh was skipped.
    mgr->m_startInterrupt = true;
    engine.input().Push({engine::InputEvent::Type::APP_PAUSE});
    engine.input().Push({engine::InputEvent::Type::APP_RESUME});
    Frame(3);
    EXPECT_FALSE(mgr->isOnline) << "flagged resume keeps the old value";
    EXPECT_FALSE(mgr->m_startInterrupt);
    engine.input().Push({engine::InputEvent::Type::APP_RESUME});
    // The refresh comes from a delayed routine, so several frames are run before the flag is
    // checked.
    Frame(3);
    EXPECT_TRUE(mgr->isOnline) << "the next resume refreshes it, through the delayed focus routine";
}

TEST_F(GameMgrTest, ResumeClearsThePause) {
    Frame();
    mgr->isPause = true;
    mgr->m_pauseObject->SetActive(true);
    // Any value other than 1 would do; it lets the check below show that Resume resets the scale.
    engine.time().SetTimeScale(1.1f);
    mgr->Resume();
    EXPECT_FALSE(mgr->isPause);
    EXPECT_FALSE(mgr->m_pauseObject->activeSelf());
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);
}

TEST(GameMgrNotifications, SevenRemindersInOrder) {
    EXPECT_EQ(ZGameMgr::NotificationDelays(10), (std::vector<int>{120, 10, 40, 120, 200, 280, 340}));
    // 32-bit products wrap as they always did.
    EXPECT_EQ(ZGameMgr::NotificationDelays(100000000)[6], int(uint32_t(34) * uint32_t(100000000)));
}

class ProbeTest : public GameMgrTest {
protected:
    testing_support::LocalHttpServer server;
    // Each repeat is one character in two UTF-8 bytes, so n letters take 2n bytes.
    static std::string Accents(int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "\xC3\xA9";
        return s;
    }
    // The marker overwrites as many x's as it is long, so the body keeps its length as long as the
    // marker fits. The 18-character marker at 40 ends at 58, within the 80 read; at 70 it would
    // end at 88 and is cut.
    std::string Page(size_t length, const std::string& marker, size_t at) {
        std::string body(length, 'x');
        body.replace(at, marker.size(), marker);
        return body;
    }
};

TEST_F(ProbeTest, StatusRangeMarkerAndTheEightyCharacterRead) {
    mgr->m_probeMarker = "schema.org/WebPage";
    struct Case {
        const char* path;
        int status;
        std::string body;
        bool online;
        size_t length;
    } cases[] = {
        {"/ok", 200, Page(500, "schema.org/WebPage", 40), true, 80},
        {"/late-marker", 200, Page(500, "schema.org/WebPage", 70), false, 80}, // runs past the 80 read
        {"/299", 299, Page(500, "schema.org/WebPage", 10), false, 0},
        {"/300", 300, Page(500, "schema.org/WebPage", 10), false, 0},
        {"/short", 200, "<p>schema.org/WebPage</p>", true, 80},
        // Only the start of a huge page is read.
        {"/huge", 200, Page(9u << 20, "schema.org/WebPage", 10), true, 80},
        // 80 characters, not 80 bytes: 40 two-byte letters, then the marker.
        {"/accents", 200, Accents(40) + "schema.org/WebPage" + std::string(400, 'x'), true, 120},
        {"/accents-late", 200, Accents(70) + "schema.org/WebPage" + std::string(400, 'x'), false, 150},
    };
    for (const Case& c : cases) server.Script(c.path, {c.status, c.body, {}, false});
    for (const Case& c : cases) {
        // The length is in bytes, though the read stops at 80 characters. For /accents that is 40
        // letters (80 bytes), 18 marker characters and 22 x's, 120 bytes in all; for /accents-late
        // it is 140 bytes of letters and 10 of the marker, 150 in all. The refused statuses, 299
        // included, give an empty string.
        const std::string html = mgr->GetHtmlFromUri(server.Url(c.path));
        EXPECT_EQ(html.size(), c.length) << c.path;
        if (c.path == std::string("/short")) {
            EXPECT_EQ(html.substr(0, c.body.size()), c.body);
            EXPECT_EQ(html.substr(c.body.size()), std::string(80 - c.body.size(), '\0')) << "padded with code 0";
        }
        mgr->m_probeAddress = server.Url(c.path);
        // Starting from the opposite value proves that CheckInternet sets the flag both ways.
        mgr->isOnline = !c.online;
        mgr->CheckInternet();
        EXPECT_EQ(mgr->isOnline, c.online) << c.path;
    }
}

TEST_F(ProbeTest, APageThatTricklesOnAfterTheMarkerIsOnline) {
    // The start comes at once; the rest would take 7 s, longer than the time-out.
    testing_support::LocalHttpServer::Reply slow{200, Page(800, "schema.org/WebPage", 10), {}, false};
    // The first 100 bytes already hold the 80 characters and the marker. The other 700 follow at
    // 10 ms each, so waiting for the whole body would fail.
    slow.bodyAtOnce = 100;
    slow.trickleMs = 10;
    server.Script("/slow", slow);
    mgr->m_probeAddress = server.Url("/slow");
    mgr->m_probeMarker = "schema.org/WebPage";
    mgr->isOnline = false;
    mgr->CheckInternet();
    EXPECT_TRUE(mgr->isOnline);
}

TEST_F(ProbeTest, CutAndMalformedBytesOfTheStart) {
    struct Case {
        const char* path;
        std::string body, expect; // expect: the characters read, before the code-0 padding
        // Counts decoded characters, not bytes, since the padding fills up to 80 characters. A
        // replacement character is one character but three bytes, so /bad-byte returns 5 bytes of
        // text and 77 of padding.
        size_t characters;
    } cases[] = {
        {"/bad-byte", "a\xFF" "b", "a\xEF\xBF\xBD" "b", 3},
        {"/cut", "ab\xC3", "ab", 2},
        {"/overlong", "\xC0\xAF" "z", "\xEF\xBF\xBD\xEF\xBF\xBD" "z", 3},
    };
    // An invalid byte becomes one replacement character, and the overlong pair becomes two. A
    // sequence cut off by the end of the body is dropped without a replacement.
    for (const Case& c : cases) {
        server.Script(c.path, {200, c.body, {}, false});
        const std::string html = mgr->GetHtmlFromUri(server.Url(c.path));
        EXPECT_EQ(html, c.expect + std::string(80 - c.characters, '\0')) << c.path;
    }
}

TEST_F(ProbeTest, NoAnswerWithinTheTimeOutIsOffline) {
    server.Script("/silent", {200, "", {}, true});
    mgr->m_probeAddress = server.Url("/silent");
    mgr->m_probeMarker = "schema.org/WebPage";
    // Shortened so that the test does not sit through the default wait.
    mgr->m_probeTimeoutMs = 300;
    mgr->isOnline = true;
    mgr->CheckInternet();
    EXPECT_FALSE(mgr->isOnline);
    // A malformed address throws to the caller instead of counting as no answer.
    EXPECT_THROW(mgr->GetHtmlFromUri("not a url"), std::invalid_argument);
}

TEST_F(ProbeTest, TheProbeWaitsFiveSeconds) {
    auto fake = std::make_unique<engine::FakeHttpClient>();
    // Kept before the move, to read the recorded calls afterwards. m_probeTimeoutMs is left alone
    // here, so the request carries the default.
    auto* http = fake.get();
    engine.platform().SetHttp(std::move(fake));
    mgr->GetHtmlFromUri("https://probe.example/");
    ASSERT_EQ(http->calls().size(), 1u);
    EXPECT_EQ(http->calls()[0].timeoutMs, 5000);
}

} // namespace
