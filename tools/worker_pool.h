// SPDX-License-Identifier: MIT
// The solvers' work spread over child processes: the game's statics belong to one engine per process,
// so each worker plays its share in an engine of its own and hands back its results as text.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tools {

/// The number of workers for `items` pieces of work: `requested` when above 0, otherwise the cores.
int WorkerCount(int requested, size_t items);

/// Forks `workers` children; child w runs `work(w)` and sends back the text it returns. Returns the
/// texts in worker order; throws std::runtime_error when a worker cannot start, fails or throws.
std::vector<std::string> RunInWorkers(int workers, const std::function<std::string(int worker)>& work);

} // namespace tools
