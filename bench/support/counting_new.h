// SPDX-License-Identifier: MIT
// Replaces the global operator new with one that counts its calls (and takes from malloc, so the malloc
// family is counted too). It defines the replacement: include it in one source file of one bench only.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {

inline std::atomic<long> g_newCalls{0};

/// Calls of operator new since the process started.
inline long NewCalls() {
    return g_newCalls.load(std::memory_order_relaxed);
}

} // namespace bench

void* operator new(std::size_t n) {
    bench::g_newCalls.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
// Our operator new takes from malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
