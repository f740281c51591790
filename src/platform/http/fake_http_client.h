// SPDX-License-Identifier: MIT
// A scripted HTTP client for tests: records every call and answers what the test set up.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/http/http_client.h"

namespace engine {

/// Answers each URL with the response scripted for it (or the fallback), without touching the network.
/// Get() answers at once; a request from Start() stays pending until the next Poll(), so code that awaits it
/// sees at least one frame go by, as with the real client. Refuses malformed addresses exactly like the
/// real clients (std::invalid_argument), and records those calls too.
class FakeHttpClient : public HttpClient {
public:
    struct Call {
        enum class Kind { GET, START } kind;
        std::string url;
        int timeoutMs;
    };

    /// Answers for url from now on.
    void Script(const std::string& url, HttpResponse response) { scripted_[url] = std::move(response); }
    /// Answer for URLs without a script of their own; by default a failed transfer (status 0, an error).
    void SetFallback(HttpResponse response) { fallback_ = std::move(response); }
    /// While held, Poll() finishes nothing, as if the network were slow (for time-out paths).
    void SetHold(bool hold) { hold_ = hold; }

    HttpResponse Get(const std::string& url, int timeoutMs) override;
    std::shared_ptr<HttpRequest> Start(const std::string& url, int timeoutMs) override;
    void Poll() override;

    /// Every Get and Start, oldest first.
    const std::vector<Call>& calls() const { return calls_; }
    int pollCount() const { return pollCount_; }
    /// Requests started and not yet finished.
    size_t pendingCount() const { return pending_.size(); }

private:
    HttpResponse AnswerFor(const std::string& url) const;

    std::map<std::string, HttpResponse> scripted_;
    HttpResponse fallback_{0, "no response scripted for this address", {}};
    bool hold_ = false;
    std::vector<Call> calls_;
    std::vector<std::shared_ptr<HttpRequest>> pending_;
    int pollCount_ = 0;
};

} // namespace engine
