// SPDX-License-Identifier: MIT
// The game's seam to HTTP: a blocking GET and an awaited GET driven by Poll(), in plain C++ types.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// What came back from one GET.
struct HttpResponse {
    /// HTTP status of the final answer (after redirects); 0 when no answer arrived.
    int status = 0;
    /// Why the transfer failed (refused, time-out, DNS, protocol error...); empty when the server answered,
    /// whatever the status.
    std::string error;
    /// The body of the answer; empty when error is set.
    std::string body;

    /// The server answered with a 2xx status.
    bool ok() const { return error.empty() && status >= 200 && status <= 299; }
};

/// One awaited GET. The client that started it fills it in from its Poll(); the game only reads it. In a
/// timed routine, keep the shared_ptr in the routine and give the predicate a plain pointer:
///     HttpRequest* pending = req.get();
///     co_await engine::WaitUntil{[pending] { return pending->done(); }};
/// (g++ 12 destroys a temporary WaitUntil twice, so a predicate capturing the shared_ptr itself crashes.)
class HttpRequest {
public:
    explicit HttpRequest(std::string url) : url_(std::move(url)) {}

    const std::string& url() const { return url_; }
    /// The transfer has ended, successfully or not; response() is final from then on.
    bool done() const { return done_; }
    /// The answer; meaningless (status 0, no error, no body) until done().
    const HttpResponse& response() const { return response_; }

    /// For the client that started the request: records the answer and marks the request done. Only the
    /// first call counts; later ones are ignored.
    void Finish(HttpResponse response);

private:
    std::string url_;
    HttpResponse response_;
    bool done_ = false;
};

/// Why no request can be formed from url (empty, no scheme, a scheme other than http/https, no host,
/// spaces or control characters), or an empty string when it can.
std::string HttpUrlProblem(std::string_view url);

/// Throws std::invalid_argument naming url and the problem when HttpUrlProblem(url) is not empty, or when
/// timeoutMs is not positive. Every client calls this first so a fake refuses what the real one refuses.
void CheckHttpRequest(std::string_view url, int timeoutMs);

/// HTTP GET. Used from the main thread only. Calls with a malformed address or a non-positive time-out throw
/// std::invalid_argument; everything that goes wrong on the network is reported in the response instead.
class HttpClient {
public:
    virtual ~HttpClient() = default;

    /// Fetches url and blocks until the answer is in or timeoutMs (whole transfer, milliseconds) has passed.
    virtual HttpResponse Get(const std::string& url, int timeoutMs) = 0;

    /// Fetches only the start of the body: what the first read of it brings, at most maxBytes, then drops
    /// the transfer, so a huge or slowly sent page costs no more than its start. timeoutMs bounds the wait
    /// for that start. The default cuts the body of a whole Get (enough for fakes).
    virtual HttpResponse GetFirstRead(const std::string& url, int timeoutMs, size_t maxBytes);

    /// Starts fetching url and returns at once; Poll() moves the transfer on. The client keeps its own
    /// reference until the request is done, so dropping the returned pointer early is harmless.
    virtual std::shared_ptr<HttpRequest> Start(const std::string& url, int timeoutMs) = 0;

    /// Moves every started request on without blocking and finishes the ones that have ended (the engine
    /// calls it once per frame, in the routine phase).
    virtual void Poll() = 0;
};

} // namespace engine
