// SPDX-License-Identifier: MIT
// The scripted HTTP client for tests.
#include "platform/http/fake_http_client.h"

namespace engine {

HttpResponse FakeHttpClient::AnswerFor(const std::string& url) const {
    auto it = scripted_.find(url);
    return it != scripted_.end() ? it->second : fallback_;
}

HttpResponse FakeHttpClient::Get(const std::string& url, int timeoutMs) {
    calls_.push_back({Call::Kind::GET, url, timeoutMs});
    CheckHttpRequest(url, timeoutMs);
    return AnswerFor(url);
}

std::shared_ptr<HttpRequest> FakeHttpClient::Start(const std::string& url, int timeoutMs) {
    calls_.push_back({Call::Kind::START, url, timeoutMs});
    CheckHttpRequest(url, timeoutMs);
    auto request = std::make_shared<HttpRequest>(url);
    pending_.push_back(request);
    return request;
}

void FakeHttpClient::Poll() {
    ++pollCount_;
    if (hold_)
        return;
    // The answer is looked up when the request finishes, so a test may script it after Start().
    for (auto& request : pending_)
        request->Finish(AnswerFor(request->url()));
    pending_.clear();
}

} // namespace engine
