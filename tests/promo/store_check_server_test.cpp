// SPDX-License-Identifier: MIT
// The store checks over real HTTP against a server on 127.0.0.1: 404 marks a game unavailable, 200 and a
// transfer that never ends leave it available, and none of it holds up a frame.
#include <chrono>
#include <thread>

#include "platform/http/curl_http_client.h"
#include "platform/http/local_http_server.h"
#include "promo_fixture.h"

namespace {

using testing_support::Entry;
using testing_support::GameList;

// Runs the panel's store checks through the curl client against a scripted local server, waiting
// in real time instead of game seconds. The store address and timeout are set after StartWith,
// when the panel exists, and before Initialize, which starts the checks. Frames then run until the
// checks' routine ends or five seconds have passed.
class StoreCheckServerTest : public testing_support::PromoFixture {};

TEST_F(StoreCheckServerTest, AnswersOverTheWire) {
    testing_support::LocalHttpServer server;
    server.Script("/store/apps/details?id=a.gone", {404, "no such app", {}, false});
    server.Script("/store/apps/details?id=a.found", {200, "<html>", {}, false});
    server.Script("/store/apps/details?id=a.slow", {200, "", {}, true});
    // Takes the place of the fixture's fake, so the http pointer must not be used in this test.
    engine.platform().SetHttp(std::make_unique<engine::CurlHttpClient>());
    StartWith(GameList({Entry("a.feat", "F", "0"), Entry("a.gone", "G", "1"), Entry("a.found", "H", "2"),
                        Entry("a.slow", "S", "1")}));
    nook().m_StoreAddress = server.Url("");
    nook().m_StoreTimeoutMs = 400;
    nook().Initialize();
    const auto start = std::chrono::steady_clock::now();
    auto pending = [&] { return nook().IsRoutineRunning("CheckIfAppExistsInAppstore"); };
    while (pending() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        const auto before = std::chrono::steady_clock::now();
        Frame();
        // The limit is half the 400 ms store timeout, so a frame that blocked on a.slow until it
        // timed out would fail here.
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(200)) << "a frame waited";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(pending());
    // The featured a.feat is not in the grid, so a.gone is 0, a.found 1 and a.slow 2. A finished
    // check leaves -1 unless the answer was 404.
    EXPECT_EQ(nook().NookGameList[0].Tag, 3);
    EXPECT_FALSE(nook().NookGameListBtn[0]->m_ButtonComponent->enabled());
    EXPECT_EQ(nook().NookGameList[1].Tag, -1);
    EXPECT_EQ(nook().NookGameList[2].Tag, -1) << "no answer in time leaves the game available";
    EXPECT_TRUE(nook().NookGameListBtn[2]->m_ButtonComponent->enabled());
    EXPECT_TRUE(testing_support::Logged(engine, engine::LogLevel::INFO,
                                        "response: 404_" + server.Url("/store/apps/details?id=a.gone") + "_0"));
}

} // namespace
