// SPDX-License-Identifier: MIT
// The libcurl client against a loopback server: statuses, bodies, redirects, time-outs, refusals, bad
// addresses, for both the blocking and the awaited GET.
#include "platform/http/curl_http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

#include "local_http_server.h"

using namespace engine;
using testing_support::LocalHttpServer;
using testing_support::RefusingPort;

namespace {

// Far beyond any time-out used here: only there so a broken client fails the test instead of hanging it.
constexpr auto kSafetyLimit = std::chrono::seconds(20);

// Drives the client from the test's own thread, since awaited transfers advance when Poll is
// called. The condition is tested before the deadline, so a result that is already there counts
// even when time is up. Returns false after the safety limit.
bool PollUntil(CurlHttpClient& client, const std::function<bool()>& condition) {
    auto giveUp = std::chrono::steady_clock::now() + kSafetyLimit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

enum class Mode { BLOCKING, AWAITED };
void PrintTo(Mode m, std::ostream* os) { *os << (m == Mode::BLOCKING ? "blocking" : "awaited"); }

// Each TEST_P below runs once per mode, so the blocking and the awaited GET are held to the same
// results.
class CurlHttpClientTest : public ::testing::TestWithParam<Mode> {
protected:
    // Hides the mode from the tests. The default time-out of 5 seconds lies well inside the safety
    // limit, so a stalled transfer ends with the client's own error first.
    HttpResponse Fetch(const std::string& url, int timeoutMs = 5000) {
        if (GetParam() == Mode::BLOCKING)
            return client.Get(url, timeoutMs);
        std::shared_ptr<HttpRequest> request = client.Start(url, timeoutMs);
        EXPECT_FALSE(request->done()) << "Start must return before the transfer has run";
        // An EXPECT rather than an ASSERT, because ASSERT macros return nothing and cannot be used
        // in a function that returns a value.
        EXPECT_TRUE(PollUntil(client, [&] { return request->done(); })) << "request never finished";
        EXPECT_EQ(client.pendingCount(), 0u);
        return request->response();
    }

    // Declared before the client, so it is destroyed after it and the client never shuts down
    // against a server that has already gone.
    LocalHttpServer server;
    CurlHttpClient client;
};

TEST_P(CurlHttpClientTest, ReturnsStatusAndBodyOfTheAnswer) {
    struct Case {
        int status;
        std::string body;
        bool ok;
    };
    // 299 and 300 sit on either side of the success limit. The 300 has no Location to follow, so
    // it must come back as the final answer.
    const Case cases[] = {
        {200, "<html>hello from tinbounce</html>", true},
        {299, "edge of success", true},
        {300, "multiple choices, no Location", false},
        {404, "gone", false},
        {200, std::string(79, 'x'), true}, // a page shorter than 80 characters comes back whole
        {200, "", true},
        {200, std::string(300000, 'b'), true}, // arrives in many pieces
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string path = "/case" + std::to_string(n++);
        server.Script(path, {c.status, c.body, {}, false});
        HttpResponse r = Fetch(server.Url(path));
        SCOPED_TRACE(path + " status " + std::to_string(c.status));
        EXPECT_EQ(r.status, c.status);
        // An HTTP error status such as 404 is still a completed transfer: error stays empty and
        // ok() alone turns false.
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.body.size(), c.body.size());
        // Compared inside EXPECT_TRUE so that a failure does not print 300000 characters.
        EXPECT_TRUE(r.body == c.body);
        EXPECT_EQ(r.ok(), c.ok);
    }
}

TEST_P(CurlHttpClientTest, SendsItsUserAgent) {
    server.Script("/ua", {200, "ok", {}, false});
    ASSERT_TRUE(Fetch(server.Url("/ua")).ok());
    ASSERT_EQ(server.requests().size(), 1u);
    // The leading line break ties the match to the start of a header line; the text after the
    // version is left open.
    EXPECT_NE(server.requests()[0].find("\r\nUser-Agent: Tinbounce/0.1"), std::string::npos)
        << server.requests()[0];
}

TEST_P(CurlHttpClientTest, FollowsUpToFiveRedirectsOverHttpOnly) {
    // Five hops end on the page.
    for (int i = 0; i < 5; ++i)
        server.Script("/hop" + std::to_string(i),
                      {302, "", {{"Location", "/hop" + std::to_string(i + 1)}}, false});
    server.Script("/hop5", {200, "landed", {}, false});
    // hop0 to hop4 redirect and hop5 answers, which makes five redirects and six requests: exactly
    // the limit.
    HttpResponse landed = Fetch(server.Url("/hop0"));
    EXPECT_EQ(landed.status, 200);
    EXPECT_EQ(landed.body, "landed");

    // A loop gives up with an error instead of going round forever.
    server.Script("/loop", {301, "", {{"Location", "/loop"}}, false});
    HttpResponse loop = Fetch(server.Url("/loop"));
    EXPECT_FALSE(loop.ok());
    EXPECT_NE(loop.error, "");
    EXPECT_EQ(server.requests().size(), 6u + 6u); // the first try and five redirects, twice

    // A Location header never leads off http/https, e.g. to a local file.
    server.Script("/to-file", {302, "", {{"Location", "file:///etc/hostname"}}, false});
    HttpResponse toFile = Fetch(server.Url("/to-file"));
    EXPECT_FALSE(toFile.ok());
    EXPECT_NE(toFile.error, "");
    // An empty body shows that nothing from the local file was read into the answer.
    EXPECT_EQ(toFile.body, "");
}

TEST_P(CurlHttpClientTest, ServerThatNeverAnswersTimesOut) {
    // The last field makes the server read the request and hold the connection open without a
    // reply, so the 300 ms time-out is what ends the fetch.
    server.Script("/silent", {200, "", {}, true});
    HttpResponse r = Fetch(server.Url("/silent"), 300);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.error, "");
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(server.requests().size(), 1u); // it did get through to the server
}

// Failures on the network come back as status 0 with an error text; exceptions are kept for
// arguments no request can be made from, as tested below.
TEST_P(CurlHttpClientTest, RefusedConnectionIsReportedNotThrown) {
    RefusingPort refusing;
    HttpResponse r = Fetch(refusing.Url("/"));
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.error, "");
    EXPECT_FALSE(r.ok());
}

TEST_P(CurlHttpClientTest, AddressesNoRequestCanBeMadeFromThrow) {
    // Covers missing or unsupported schemes, missing hosts, and spaces or line breaks, which could
    // otherwise split the request line and add a header.
    const std::string bad[] = {
        "",
        "127.0.0.1/page",
        "//127.0.0.1/page",
        "ftp://127.0.0.1/file",
        "file:///etc/hostname",
        "javascript:alert(1)",
        "http://",
        "https:///path",
        "http://:8080/",
        "http://127.0.0.1/a b",
        "http://127.0.0.1/\r\nX-Injected: 1",
        "http ://127.0.0.1/",
    };
    for (const std::string& url : bad) {
        SCOPED_TRACE(url);
        // In awaited mode the exception must come from Start itself, not later through the
        // request.
        if (GetParam() == Mode::BLOCKING)
            EXPECT_THROW(client.Get(url, 1000), std::invalid_argument);
        else
            EXPECT_THROW(client.Start(url, 1000), std::invalid_argument);
    }
    // The address is valid here, so the time-out alone, zero or negative, has to cause the
    // exception.
    if (GetParam() == Mode::BLOCKING)
        EXPECT_THROW(client.Get(server.Url("/"), 0), std::invalid_argument);
    else
        EXPECT_THROW(client.Start(server.Url("/"), -5), std::invalid_argument);
    // A refused call must leave no half-started request behind and send nothing to the server.
    EXPECT_EQ(client.pendingCount(), 0u);
    EXPECT_TRUE(server.requests().empty());
}

INSTANTIATE_TEST_SUITE_P(BothWays, CurlHttpClientTest, ::testing::Values(Mode::BLOCKING, Mode::AWAITED),
                         [](const auto& param) {
                             return param.param == Mode::BLOCKING ? "Blocking" : "Awaited";
                         });

TEST(CurlHttpClientAwaited, RequestsRunSideBySideAndShutdownFinishesTheRest) {
    LocalHttpServer server;
    server.Script("/silent", {200, "", {}, true});
    server.Script("/quick", {200, "quick", {}, false});
    // Declared outside the block so that both handles outlive the client and can be read after its
    // destructor.
    std::shared_ptr<HttpRequest> slow, quick;
    {
        CurlHttpClient client;
        // The stalled request starts first, so a client that ran requests one by one would never
        // reach the quick one. Its 60-second time-out exceeds the 20-second safety limit, so it
        // cannot expire while the test is polling.
        slow = client.Start(server.Url("/silent"), 60000);
        quick = client.Start(server.Url("/quick"), 60000);
        ASSERT_TRUE(PollUntil(client, [&] { return quick->done(); }));
        EXPECT_EQ(quick->response().body, "quick");
        EXPECT_FALSE(slow->done()) << "a stalled request must not hold up the others";
        EXPECT_EQ(client.pendingCount(), 1u);
    }
    // The client's destructor has to finish what is still pending, with status 0 and an error, so
    // that whoever holds the handle is not left waiting.
    ASSERT_TRUE(slow->done());
    EXPECT_EQ(slow->response().status, 0);
    EXPECT_NE(slow->response().error, "");
    EXPECT_EQ(quick->response().body, "quick") << "a finished request keeps its answer";
}

TEST(CurlHttpClientAwaited, DroppedRequestStillRunsToItsEnd) {
    LocalHttpServer server;
    server.Script("/page", {200, "page", {}, false});
    CurlHttpClient client;
    // Gives up the caller's only handle at once. The client has to keep the request alive itself,
    // which the pending count of 1 confirms.
    client.Start(server.Url("/page"), 5000).reset();
    EXPECT_EQ(client.pendingCount(), 1u);
    EXPECT_TRUE(PollUntil(client, [&] { return client.pendingCount() == 0; }));
    EXPECT_EQ(server.requests().size(), 1u);
}

} // namespace
