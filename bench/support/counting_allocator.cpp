// SPDX-License-Identifier: MIT
// The malloc family, counted, then handed to the C library's own allocator. Defined in the program,
// these win over the C library's for every caller, shared libraries included.
#include "counting_allocator.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {
std::atomic<long> g_allocations{0};
// Tracing state of this thread: on while an AllocationTrace lives, busy while a trace is being printed
// (the unwinder's own first allocations are then neither traced nor counted).
thread_local bool t_tracing = false;
thread_local bool t_busy = false;

void Trace(const char* what, std::size_t size) {
    t_busy = true;
    char line[96];
    const int n = std::snprintf(line, sizeof line, "== %s %zu bytes\n", what, size);
    if (n > 0) (void)!write(2, line, static_cast<std::size_t>(n));
    void* frames[48];
    const int depth = backtrace(frames, 48);
    backtrace_symbols_fd(frames, depth, 2);
    t_busy = false;
}

void Count(const char* what, std::size_t size) {
    if (t_busy) return;
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (t_tracing) Trace(what, size);
}
} // namespace

namespace bench {
long Allocations() { return g_allocations.load(std::memory_order_relaxed); }

bool TraceWanted() {
    static const bool wanted = [] {
        const char* v = std::getenv("TB_ALLOC_TRACE");
        return v && *v && std::strcmp(v, "0") != 0;
    }();
    return wanted;
}

AllocationTrace::AllocationTrace() {
    if (!TraceWanted() || t_tracing) return;
    // The first unwinding loads the unwinder, which allocates: done here, uncounted, not in the frame.
    t_busy = true;
    void* frames[4];
    (void)backtrace(frames, 4);
    t_busy = false;
    t_tracing = on_ = true;
}

AllocationTrace::~AllocationTrace() {
    if (on_) t_tracing = false;
}
} // namespace bench

extern "C" {

void* malloc(std::size_t size) {
    Count("malloc", size);
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    Count("calloc", count * size);
    return __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t size) {
    Count("realloc", size);
    return __libc_realloc(p, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
    Count("memalign", size);
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    Count("aligned_alloc", size);
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    Count("posix_memalign", size);
    void* p = __libc_memalign(alignment, size);
    if (!p) return 12; // ENOMEM
    *out = p;
    return 0;
}

} // extern "C"
