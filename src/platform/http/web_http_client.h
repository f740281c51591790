// SPDX-License-Identifier: MIT
// The browser's HTTP client, on fetch.
#pragma once

#include <map>
#include <memory>

#include "platform/http/http_client.h"

namespace engine {

/// HTTP GET through the browser's fetch: Start() hands the request to the browser and Poll() collects the
/// answers that came in; Get() and GetFirstRead() suspend the program until the answer or the time-out
/// (the page keeps running meanwhile). Keeps at most 8 MiB of a body, as the desktop client does.
class WebHttpClient : public HttpClient {
public:
    WebHttpClient() = default;
    ~WebHttpClient() override;
    WebHttpClient(const WebHttpClient&) = delete;
    WebHttpClient& operator=(const WebHttpClient&) = delete;

    HttpResponse Get(const std::string& url, int timeoutMs) override;
    HttpResponse GetFirstRead(const std::string& url, int timeoutMs, size_t maxBytes) override;
    std::shared_ptr<HttpRequest> Start(const std::string& url, int timeoutMs) override;
    void Poll() override;

    /// Requests started and not yet finished.
    size_t pendingCount() const { return pending_.size(); }

private:
    std::map<int, std::shared_ptr<HttpRequest>> pending_;
};

} // namespace engine
