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

/// Whether the environment asks for allocation backtraces (TB_ALLOC_TRACE set and not "0").
bool TraceWanted();

/// While one of these lives on the thread that made it, and TraceWanted(), each allocation that thread
/// makes prints its size and the call stack to stderr (raw addresses, for addr2line): the way to find
/// what allocates in a frame that should not. Tracing allocates nothing and is not counted.
class AllocationTrace {
public:
    AllocationTrace();
    ~AllocationTrace();
    AllocationTrace(const AllocationTrace&) = delete;
    AllocationTrace& operator=(const AllocationTrace&) = delete;

private:
    bool on_ = false;
};

} // namespace bench
