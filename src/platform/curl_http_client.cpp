// SPDX-License-Identifier: MIT
// The desktop HTTP client on libcurl (easy interface for Get, multi interface for Start/Poll).
//
// Depends on: libcurl 7.85 or later with its default resolver, the system's CA store for https and any
// proxy set in the environment (http_proxy, no_proxy...).
// Cannot: run requests on a thread of its own (Start only moves when Poll is called), resume or stream a
// download, keep more than 8 MiB of a body, or cancel a started request other than by destroying the client.
#include "platform/curl_http_client.h"

#include <curl/curl.h>

#if LIBCURL_VERSION_NUM < 0x075500
#error "libcurl 7.85 or later is needed for CURLOPT_PROTOCOLS_STR"
#endif

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

namespace {

constexpr size_t kMaxBodyBytes = size_t(8) << 20;
constexpr long kMaxRedirects = 5;
constexpr const char* kUserAgent = "Tinbounce/0.1";

// curl_global_init is not thread-safe and must run once before any handle exists.
bool GlobalInitOk() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (ok)
            return;
        Log::Error("libcurl failed to initialise; every HTTP request will fail");
    });
    return ok;
}

// One transfer's buffers; they must outlive the easy handle, which points into them.
struct Transfer {
    CURL* easy = nullptr;
    std::shared_ptr<HttpRequest> request; // empty for a blocking Get
    std::string body;
    char errorText[CURL_ERROR_SIZE] = {};
    bool tooLarge = false;
    size_t firstReadLimit = 0; // when set, the transfer ends after the first piece of body, cut to this
    bool firstReadDone = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    if (t->firstReadLimit > 0) {
        t->body.append(data, std::min(bytes, t->firstReadLimit));
        t->firstReadDone = true;
        return 0; // the start is all that was wanted: abort the rest
    }
    if (t->body.size() + bytes > kMaxBodyBytes) {
        t->tooLarge = true;
        return 0; // a short count makes libcurl abort the transfer
    }
    t->body.append(data, bytes);
    return bytes;
}

HttpResponse Failure(std::string error) {
    HttpResponse r;
    r.error = std::move(error);
    return r;
}

// Creates t.easy set up to fetch url; false (and no handle) when libcurl cannot make one.
bool Prepare(Transfer& t, const std::string& url, int timeoutMs) {
    if (!GlobalInitOk())
        return false;
    t.easy = curl_easy_init();
    if (!t.easy)
        return false;
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(timeoutMs));
    // No SIGALRM-based time-outs: signals would hit whatever the game is doing.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, kUserAgent);
    // A connectivity check must see the page a captive portal ends up serving, so follow redirects, but
    // never off http/https (no file:// or other schemes through a Location header).
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    return true;
}

HttpResponse Collect(Transfer& t, CURLcode code) {
    HttpResponse r;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = int(status);
    if (code == CURLE_OK || (code == CURLE_WRITE_ERROR && t.firstReadDone)) {
        r.body = std::move(t.body);
    } else if (t.tooLarge) {
        r.error = "the answer is larger than " + std::to_string(kMaxBodyBytes >> 20) + " MiB";
    } else {
        r.error = t.errorText[0] != '\0' ? std::string(t.errorText) : std::string(curl_easy_strerror(code));
    }
    return r;
}

/// One blocking transfer; `firstReadLimit` 0 reads the whole answer.
HttpResponse PerformBlocking(const std::string& url, int timeoutMs, size_t firstReadLimit) {
    Transfer t;
    t.firstReadLimit = firstReadLimit;
    if (!Prepare(t, url, timeoutMs))
        return Failure("libcurl could not create a transfer");
    CURLcode code = curl_easy_perform(t.easy);
    HttpResponse r = Collect(t, code);
    curl_easy_cleanup(t.easy);
    return r;
}

} // namespace

struct CurlHttpClient::Impl {
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;
};

CurlHttpClient::CurlHttpClient() : impl_(std::make_unique<Impl>()) {}

CurlHttpClient::~CurlHttpClient() {
    for (auto& t : impl_->transfers) {
        curl_multi_remove_handle(impl_->multi, t->easy);
        curl_easy_cleanup(t->easy);
        t->request->Finish(Failure("the HTTP client was shut down before the answer arrived"));
    }
    if (impl_->multi)
        curl_multi_cleanup(impl_->multi);
}

HttpResponse CurlHttpClient::Get(const std::string& url, int timeoutMs) {
    CheckHttpRequest(url, timeoutMs);
    return PerformBlocking(url, timeoutMs, 0);
}

HttpResponse CurlHttpClient::GetFirstRead(const std::string& url, int timeoutMs, size_t maxBytes) {
    CheckHttpRequest(url, timeoutMs);
    if (maxBytes == 0)
        maxBytes = 1; // a read of nothing would be a whole download
    return PerformBlocking(url, timeoutMs, maxBytes);
}

std::shared_ptr<HttpRequest> CurlHttpClient::Start(const std::string& url, int timeoutMs) {
    CheckHttpRequest(url, timeoutMs);
    auto request = std::make_shared<HttpRequest>(url);
    if (GlobalInitOk() && !impl_->multi)
        impl_->multi = curl_multi_init();
    auto t = std::make_unique<Transfer>();
    if (!impl_->multi || !Prepare(*t, url, timeoutMs)) {
        request->Finish(Failure("libcurl could not create a transfer"));
        return request;
    }
    if (CURLMcode code = curl_multi_add_handle(impl_->multi, t->easy); code != CURLM_OK) {
        curl_easy_cleanup(t->easy);
        request->Finish(Failure(curl_multi_strerror(code)));
        return request;
    }
    t->request = request;
    impl_->transfers.push_back(std::move(t));
    return request;
}

void CurlHttpClient::Poll() {
    if (impl_->transfers.empty())
        return;
    int running = 0;
    if (CURLMcode code = curl_multi_perform(impl_->multi, &running); code != CURLM_OK) {
        // The multi handle itself is broken: nothing started on it can finish, so fail them all now.
        for (auto& t : impl_->transfers) {
            curl_multi_remove_handle(impl_->multi, t->easy);
            curl_easy_cleanup(t->easy);
            t->request->Finish(Failure(curl_multi_strerror(code)));
        }
        impl_->transfers.clear();
        return;
    }
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &queued)) {
        if (msg->msg != CURLMSG_DONE)
            continue;
        // msg dies with remove_handle, so copy what it says first.
        CURL* easy = msg->easy_handle;
        CURLcode result = msg->data.result;
        auto it = std::find_if(impl_->transfers.begin(), impl_->transfers.end(),
                               [easy](const std::unique_ptr<Transfer>& t) { return t->easy == easy; });
        if (it == impl_->transfers.end())
            continue;
        Transfer& t = **it;
        HttpResponse r = Collect(t, result);
        curl_multi_remove_handle(impl_->multi, easy);
        curl_easy_cleanup(easy);
        t.request->Finish(std::move(r));
        impl_->transfers.erase(it);
    }
}

size_t CurlHttpClient::pendingCount() const {
    return impl_->transfers.size();
}

} // namespace engine
