// SPDX-License-Identifier: MIT
// Helper threads for batches of independent jobs (rasters, sound clips): each thread runs the batch's
// own loop, taking jobs until none are left.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace engine {

/// Starts `work` on as many threads as there are jobs, cores and at most 8, into `workers`. When no
/// thread can be had, runs `work` here and now instead.
template <class Work> void StartHelpers(std::vector<std::thread>& workers, size_t jobs, Work work) {
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t count = std::min({cores, size_t(8), jobs});
    workers.reserve(workers.size() + count);
    for (size_t k = 0; k < count; ++k) {
        try {
            workers.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    if (workers.empty())
        work();
}

/// Jobs done ahead on helper threads are asked for later by id: `waiting` maps an id to its job, not taken
/// yet. Takes the job of `id` out of it, if there is one, and waits under `mutex` until its worker has set
/// `done` and notified `finished`; from then on the job belongs to the caller.
template <class Waiting>
typename Waiting::mapped_type TakeWhenDone(Waiting& waiting, const typename Waiting::key_type& id, std::mutex& mutex,
                                           std::condition_variable& finished) {
    std::unique_lock<std::mutex> lock(mutex);
    auto it = waiting.find(id);
    if (it == waiting.end())
        return nullptr;
    auto job = it->second;
    waiting.erase(it);
    finished.wait(lock, [job] { return job->done; });
    return job;
}

} // namespace engine
