// SPDX-License-Identifier: MIT
// The parts of the HTTP seam every client shares: the request handle and the address check.
#include "platform/http/http_client.h"

#include <stdexcept>

namespace engine {

// Holds what HTTP clients share. CheckHttpRequest turns the text from HttpUrlProblem into an
// exception before a transfer begins, and Finish moves a pending request to its final state once.
// GetFirstRead runs the virtual Get to its end and trims the body afterwards, leaving status and
// error as they came.
HttpResponse HttpClient::GetFirstRead(const std::string& url, int timeoutMs, size_t maxBytes) {
    HttpResponse r = Get(url, timeoutMs);
    if (r.body.size() > maxBytes)
        r.body.resize(maxBytes);
    return r;
}

// The early return keeps a second call from overwriting a response that a reader may already hold
// by reference.
void HttpRequest::Finish(HttpResponse response) {
    if (done_)
        return;
    response_ = std::move(response);
    done_ = true;
}

namespace {

// Folds a but not b, so b must be passed in lower case: "HTTP" matches "http", while "http" would
// not match "HTTP".
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i];
        if (x != b[i])
            return false;
    }
    return true;
}

} // namespace

std::string HttpUrlProblem(std::string_view url) {
    if (url.empty())
        return "the address is empty";
    for (char c : url) {
        // Where char is signed, bytes from 0x80 up (UTF-8 text) would be negative and be refused
        // as control characters.
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F)
            return "the address contains a space or a control character";
    }
    size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos || schemeEnd == 0)
        return "the address has no scheme (expected http:// or https://)";
    std::string_view scheme = url.substr(0, schemeEnd);
    if (!EqualsIgnoringCase(scheme, "http") && !EqualsIgnoringCase(scheme, "https"))
        return "only http:// and https:// addresses can be fetched";
    std::string_view authority = url.substr(schemeEnd + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    if (authority.empty() || authority.front() == ':')
        return "the address has no host";
    return {};
}

void CheckHttpRequest(std::string_view url, int timeoutMs) {
    if (std::string problem = HttpUrlProblem(url); !problem.empty())
        throw std::invalid_argument("cannot fetch '" + std::string(url) + "': " + problem);
    if (timeoutMs <= 0)
        throw std::invalid_argument("cannot fetch '" + std::string(url) +
                                    "': the time-out must be positive, got " + std::to_string(timeoutMs) +
                                    " ms");
}

} // namespace engine
