// SPDX-License-Identifier: MIT
// The scripted HTTP client: what it records, when it answers, and the awaited pattern in a timed routine.
#include "platform/http/fake_http_client.h"

#include <gtest/gtest.h>

#include <memory>

#include <stdexcept>

#include "engine/scene/behaviour.h"
#include "engine/core/engine.h"
#include "engine/routine/routine.h"
#include "test_support.h"

using namespace engine;

namespace {

class Fetcher : public Behaviour {
public:
    HttpClient* http = nullptr;
    std::string result;

    static Routine Fetch(Fetcher* self, std::string url) {
        std::shared_ptr<HttpRequest> req = self->http->Start(url, 1000);
        // A plain pointer in the predicate: g++ 12 destroys a temporary WaitUntil twice, which a captured
        // shared_ptr does not survive. req itself lives on in the routine's frame.
        HttpRequest* pending = req.get();
        co_await WaitUntil{[pending] { return pending->done(); }};
        self->result = req->response().ok() ? req->response().body : "failed: " + req->response().error;
    }
};

TEST(FakeHttpClient, RecordsCallsAndAnswersWhatWasScripted) {
    FakeHttpClient fake;
    fake.Script("https://a.test/x", {200, "", "scripted"});
    HttpResponse hit = fake.Get("https://a.test/x", 250);
    HttpResponse miss = fake.Get("https://a.test/other", 100);
    EXPECT_EQ(hit.body, "scripted");
    EXPECT_TRUE(hit.ok());
    EXPECT_EQ(miss.status, 0);
    EXPECT_NE(miss.error, "");

    fake.SetFallback({503, "", "busy"});
    EXPECT_EQ(fake.Get("https://a.test/other", 100).status, 503);

    ASSERT_EQ(fake.calls().size(), 3u);
    EXPECT_EQ(fake.calls()[0].kind, FakeHttpClient::Call::Kind::GET);
    EXPECT_EQ(fake.calls()[0].url, "https://a.test/x");
    EXPECT_EQ(fake.calls()[0].timeoutMs, 250);
}

TEST(FakeHttpClient, StartedRequestWaitsForPollAndHoldDelaysIt) {
    FakeHttpClient fake;
    auto req = fake.Start("https://a.test/late", 500);
    fake.Script("https://a.test/late", {204, "", ""}); // answers are looked up when the request finishes
    EXPECT_FALSE(req->done());
    fake.SetHold(true);
    fake.Poll();
    EXPECT_FALSE(req->done());
    fake.SetHold(false);
    fake.Poll();
    ASSERT_TRUE(req->done());
    EXPECT_EQ(req->response().status, 204);
    EXPECT_EQ(fake.pollCount(), 2);
    EXPECT_EQ(fake.calls().at(0).kind, FakeHttpClient::Call::Kind::START);
}

TEST(FakeHttpClient, RefusesMalformedAddressesLikeTheRealClient) {
    FakeHttpClient fake;
    EXPECT_THROW(fake.Get("file:///etc/hostname", 100), std::invalid_argument);
    EXPECT_THROW(fake.Start("", 100), std::invalid_argument);
    EXPECT_THROW(fake.Start("https://a.test/", 0), std::invalid_argument);
    EXPECT_EQ(fake.calls().size(), 3u);
    EXPECT_EQ(fake.pendingCount(), 0u);
}

TEST(FakeHttpClient, TimedRoutineAwaitsARequestPolledByTheEngine) {
    Engine engine(testing_support::QuietConfig());
    auto owned = std::make_unique<FakeHttpClient>();
    FakeHttpClient& fake = *owned;
    engine.platform().SetHttp(std::move(owned)); // the engine polls its HTTP seam every frame
    fake.Script("https://a.test/probe", {200, "", "pong"});
    auto& fetcher = engine.scenes().CreateObject("fetcher").AddComponent<Fetcher>();
    fetcher.http = &fake;
    fetcher.StartRoutine("fetch", Fetcher::Fetch(&fetcher, "https://a.test/probe"));
    EXPECT_EQ(fetcher.result, "");
    engine.Frame(0.016);
    EXPECT_EQ(fetcher.result, "pong");
    EXPECT_EQ(fake.pendingCount(), 0u);
}

} // namespace
