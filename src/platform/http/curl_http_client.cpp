// SPDX-License-Identifier: MIT
// The desktop HTTP client on libcurl (easy interface for Get, multi interface for Start/Poll).
//
// Depends on: libcurl 7.85 or later with its default resolver, opened at the first request (TB_CURL_SONAME, set
// by the build; linked in, it and the TLS, Kerberos and LDAP libraries it needs would cost every start), the system's CA store for https and any
// proxy set in the environment (http_proxy, no_proxy...).
// Cannot: run requests on a thread of its own (Start only moves when Poll is called), resume or stream a
// download, keep more than 8 MiB of a body, or cancel a started request other than by destroying the client.
#include "platform/http/curl_http_client.h"

#include <curl/curl.h>

#if LIBCURL_VERSION_NUM < 0x075500
#error "libcurl 7.85 or later is needed for CURLOPT_PROTOCOLS_STR"
#endif

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

#include "engine/core/engine.h"
#include "platform/shared_library.h"

namespace engine {

namespace {

/// The libcurl functions the client calls.
struct Curl {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_strerror) multi_strerror = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
};

/// Opened once, on first use; every function is there once GlobalInitOk() said yes.
const Curl& Api() {
    static const Curl api = [] {
        Curl c;
        SharedLibrary lib(TB_CURL_SONAME);
        lib.Load(c.global_init, "curl_global_init");
        lib.Load(c.easy_init, "curl_easy_init");
        lib.Load(c.easy_setopt, "curl_easy_setopt");
        lib.Load(c.easy_perform, "curl_easy_perform");
        lib.Load(c.easy_getinfo, "curl_easy_getinfo");
        lib.Load(c.easy_strerror, "curl_easy_strerror");
        lib.Load(c.easy_cleanup, "curl_easy_cleanup");
        lib.Load(c.multi_init, "curl_multi_init");
        lib.Load(c.multi_add_handle, "curl_multi_add_handle");
        lib.Load(c.multi_remove_handle, "curl_multi_remove_handle");
        lib.Load(c.multi_perform, "curl_multi_perform");
        lib.Load(c.multi_info_read, "curl_multi_info_read");
        lib.Load(c.multi_strerror, "curl_multi_strerror");
        lib.Load(c.multi_cleanup, "curl_multi_cleanup");
        if (!lib.ok()) {
            Log::Error("libcurl is not available (" + lib.error() + "); every HTTP request will fail");
            c.global_init = nullptr;
        }
        return c;
    }();
    return api;
}

constexpr size_t kMaxBodyBytes = size_t(8) << 20;
constexpr long kMaxRedirects = 5;
constexpr const char* kUserAgent = "Tinbounce/0.1";

// curl_global_init is not thread-safe and must run once before any handle exists.
bool GlobalInitOk() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        if (!Api().global_init)
            return; // reported when it was opened
        ok = Api().global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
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
    t.easy = Api().easy_init();
    if (!t.easy)
        return false;
    CURL* e = t.easy;
    Api().easy_setopt(e, CURLOPT_URL, url.c_str());
    Api().easy_setopt(e, CURLOPT_TIMEOUT_MS, long(timeoutMs));
    // No SIGALRM-based time-outs: signals would hit whatever the game is doing.
    Api().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    Api().easy_setopt(e, CURLOPT_USERAGENT, kUserAgent);
    // A connectivity check must see the page a captive portal ends up serving, so follow redirects, but
    // never off http/https (no file:// or other schemes through a Location header).
    Api().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    Api().easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
    Api().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    Api().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Api().easy_setopt(e, CURLOPT_WRITEFUNCTION, WriteBody);
    Api().easy_setopt(e, CURLOPT_WRITEDATA, &t);
    Api().easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    return true;
}

HttpResponse Collect(Transfer& t, CURLcode code) {
    HttpResponse r;
    long status = 0;
    Api().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = int(status);
    if (code == CURLE_OK || (code == CURLE_WRITE_ERROR && t.firstReadDone)) {
        r.body = std::move(t.body);
    } else if (t.tooLarge) {
        r.error = "the answer is larger than " + std::to_string(kMaxBodyBytes >> 20) + " MiB";
    } else {
        r.error = t.errorText[0] != '\0' ? std::string(t.errorText) : std::string(Api().easy_strerror(code));
    }
    return r;
}

/// One blocking transfer; `firstReadLimit` 0 reads the whole answer.
HttpResponse PerformBlocking(const std::string& url, int timeoutMs, size_t firstReadLimit) {
    Transfer t;
    t.firstReadLimit = firstReadLimit;
    if (!Prepare(t, url, timeoutMs))
        return Failure("libcurl could not create a transfer");
    CURLcode code = Api().easy_perform(t.easy);
    HttpResponse r = Collect(t, code);
    Api().easy_cleanup(t.easy);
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
        Api().multi_remove_handle(impl_->multi, t->easy);
        Api().easy_cleanup(t->easy);
        t->request->Finish(Failure("the HTTP client was shut down before the answer arrived"));
    }
    if (impl_->multi)
        Api().multi_cleanup(impl_->multi);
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
        impl_->multi = Api().multi_init();
    auto t = std::make_unique<Transfer>();
    if (!impl_->multi || !Prepare(*t, url, timeoutMs)) {
        request->Finish(Failure("libcurl could not create a transfer"));
        return request;
    }
    if (CURLMcode code = Api().multi_add_handle(impl_->multi, t->easy); code != CURLM_OK) {
        Api().easy_cleanup(t->easy);
        request->Finish(Failure(Api().multi_strerror(code)));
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
    if (CURLMcode code = Api().multi_perform(impl_->multi, &running); code != CURLM_OK) {
        // The multi handle itself is broken: nothing started on it can finish, so fail them all now.
        for (auto& t : impl_->transfers) {
            Api().multi_remove_handle(impl_->multi, t->easy);
            Api().easy_cleanup(t->easy);
            t->request->Finish(Failure(Api().multi_strerror(code)));
        }
        impl_->transfers.clear();
        return;
    }
    int queued = 0;
    while (CURLMsg* msg = Api().multi_info_read(impl_->multi, &queued)) {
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
        Api().multi_remove_handle(impl_->multi, easy);
        Api().easy_cleanup(easy);
        t.request->Finish(std::move(r));
        impl_->transfers.erase(it);
    }
}

size_t CurlHttpClient::pendingCount() const {
    return impl_->transfers.size();
}

} // namespace engine
