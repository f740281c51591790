// SPDX-License-Identifier: MIT
// The malloc family, counted, then handed to the C library's own allocator. Defined in the program,
// these win over the C library's for every caller, shared libraries included.
#include "counting_allocator.h"

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {
std::atomic<long> g_allocations{0};
void Count() { g_allocations.fetch_add(1, std::memory_order_relaxed); }
} // namespace

namespace bench {
long Allocations() { return g_allocations.load(std::memory_order_relaxed); }
} // namespace bench

extern "C" {

void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    Count();
    return __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t size) {
    Count();
    return __libc_realloc(p, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    Count();
    void* p = __libc_memalign(alignment, size);
    if (!p) return 12; // ENOMEM
    *out = p;
    return 0;
}

} // extern "C"
