// SPDX-License-Identifier: MIT
// Counts every heap allocation the process makes: malloc, calloc, realloc, the aligned forms, and so
// also operator new and whatever SDL or the C library allocate. Linked into each benchmark.
#pragma once

namespace bench {

/// Allocations made since the process started.
long Allocations();

/// Runs `work` and returns the allocations it made.
template <class Work> long AllocationsIn(Work&& work) {
    const long before = Allocations();
    work();
    return Allocations() - before;
}

} // namespace bench
