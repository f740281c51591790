// SPDX-License-Identifier: MIT
// The desktop HTTP client, on libcurl.
#pragma once

#include <memory>

#include "platform/http/http_client.h"

namespace engine {

/// HTTP GET through libcurl: Get() on a transfer of its own, Start() on a multi handle that Poll() drives
/// without blocking. Follows up to 5 redirects, between http and https only, and keeps at most 8 MiB of a
/// body (a larger answer fails with an error). Not thread-safe: one thread owns the client.
class CurlHttpClient : public HttpClient {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    HttpResponse Get(const std::string& url, int timeoutMs) override;
    HttpResponse GetFirstRead(const std::string& url, int timeoutMs, size_t maxBytes) override;
    std::shared_ptr<HttpRequest> Start(const std::string& url, int timeoutMs) override;
    void Poll() override;

    /// Requests started and not yet finished.
    size_t pendingCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
