// SPDX-License-Identifier: MIT
// The browser's HTTP client: fetch with an AbortController for the time-out. The answers wait on the
// JavaScript side, by number, until Poll() (or the suspended Get) takes them.
//
// Depends on: emscripten with ASYNCIFY (the blocking calls), a browser's fetch.
// Cannot: read pages of other sites that do not allow it (the browser's same-origin rule: such a GET fails
// as a network error), limit redirects (the browser follows up to 20), or cancel a started request.
#include "platform/http/web_http_client.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>

namespace engine {

namespace {

constexpr size_t kMaxBodyBytes = size_t(8) << 20;

// Starts a GET and returns its number; the answer lands in Module.tbHttp.done[number]. A first-read
// request keeps what the first read of the body brings, cut to maxBytes; any other fails past maxBytes.
EM_JS(int, tb_http_start, (const char* url, int timeoutMs, int firstRead, int maxBytes), {
    const http = Module.tbHttp || (Module.tbHttp = {next: 1, done: {}, waiters: {}});
    const id = http.next++;
    const address = UTF8ToString(url);
    const finish = (answer) => {
        http.done[id] = answer;
        const waiter = http.waiters[id];
        if (waiter) { delete http.waiters[id]; waiter(); }
    };
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), timeoutMs);
    (async () => {
        try {
            const response = await fetch(address, {signal: abort.signal, redirect: 'follow', credentials: 'omit'});
            let body;
            if (firstRead) {
                const reader = response.body ? response.body.getReader() : null;
                const chunk = reader ? await reader.read() : {done: true};
                body = chunk.done || !chunk.value ? new Uint8Array(0) : chunk.value.subarray(0, maxBytes);
                if (reader) reader.cancel().catch(() => {});
            } else {
                body = new Uint8Array(await response.arrayBuffer());
                if (body.length > maxBytes)
                    return finish({status: response.status, error: 'the answer is larger than ' + (maxBytes >> 20) + ' MiB'});
            }
            finish({status: response.status, error: "", body: body});
        } catch (e) {
            const why = abort.signal.aborted ? 'timed out after ' + timeoutMs + ' ms' : String(e && e.message || e);
            finish({status: 0, error: why || 'the request failed'});
        } finally {
            clearTimeout(timer);
        }
    })();
    return id;
});

// Whether request `id` has its answer.
EM_JS(int, tb_http_done, (int id), { return Module.tbHttp && Module.tbHttp.done[id] ? 1 : 0; });

// Suspends the program until request `id` has its answer.
EM_ASYNC_JS(void, tb_http_wait, (int id), {
    if (Module.tbHttp.done[id]) return;
    await new Promise((resolve) => { Module.tbHttp.waiters[id] = resolve; });
});

// Copies the answer of request `id` out (status, and malloc'd error and body the caller frees), and
// forgets it.
EM_JS(int, tb_http_take, (int id, char** error, int* errorSize, char** body, int* bodySize), {
    const answer = Module.tbHttp.done[id];
    delete Module.tbHttp.done[id];
    const out = (bytes, where, size) => {
        const p = _malloc(Math.max(bytes.length, 1));
        HEAPU8.set(bytes, p);
        HEAP32[where >> 2] = p;
        HEAP32[size >> 2] = bytes.length;
    };
    out(new TextEncoder().encode(answer.error), error, errorSize);
    out(answer.body || new Uint8Array(0), body, bodySize);
    return answer.status;
});

HttpResponse Take(int id) {
    char *error = nullptr, *body = nullptr;
    int errorSize = 0, bodySize = 0;
    HttpResponse r;
    r.status = tb_http_take(id, &error, &errorSize, &body, &bodySize);
    r.error.assign(error, size_t(errorSize));
    if (r.error.empty()) r.body.assign(body, size_t(bodySize));
    std::free(error);
    std::free(body);
    return r;
}

} // namespace

WebHttpClient::~WebHttpClient() = default;

HttpResponse WebHttpClient::Get(const std::string& url, int timeoutMs) {
    CheckHttpRequest(url, timeoutMs);
    const int id = tb_http_start(url.c_str(), timeoutMs, 0, int(kMaxBodyBytes));
    tb_http_wait(id);
    return Take(id);
}

HttpResponse WebHttpClient::GetFirstRead(const std::string& url, int timeoutMs, size_t maxBytes) {
    CheckHttpRequest(url, timeoutMs);
    const int id = tb_http_start(url.c_str(), timeoutMs, 1, int(std::min(maxBytes, kMaxBodyBytes)));
    tb_http_wait(id);
    return Take(id);
}

std::shared_ptr<HttpRequest> WebHttpClient::Start(const std::string& url, int timeoutMs) {
    CheckHttpRequest(url, timeoutMs);
    auto request = std::make_shared<HttpRequest>(url);
    pending_[tb_http_start(url.c_str(), timeoutMs, 0, int(kMaxBodyBytes))] = request;
    return request;
}

void WebHttpClient::Poll() {
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (!tb_http_done(it->first)) {
            ++it;
            continue;
        }
        it->second->Finish(Take(it->first));
        it = pending_.erase(it);
    }
}

} // namespace engine
