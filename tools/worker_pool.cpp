// SPDX-License-Identifier: MIT
#include "tools/worker_pool.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <thread>

namespace tools {

// Spreads work over forked processes and gathers one string from each. The count is capped by the
// number of items, and falls back to one process when the core count is unknown. Each child writes
// its string into its own pipe; the parent reads the pipes in worker order, so result i belongs to
// worker i.
int WorkerCount(int requested, size_t items) {
    const unsigned cores = requested > 0 ? static_cast<unsigned>(requested)
                                         : std::max(1u, std::thread::hardware_concurrency());
    return static_cast<int>(std::min<size_t>(items, cores));
}

std::vector<std::string> RunInWorkers(int workers, const std::function<std::string(int worker)>& work) {
    struct Worker {
        pid_t pid;
        int fd;
    };
    std::vector<Worker> running;
    for (int w = 0; w < workers; ++w) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("cannot make a pipe for a solver worker");
        const pid_t pid = fork();
        if (pid < 0) throw std::runtime_error("cannot start a solver worker");
        if (pid == 0) {
            close(fds[0]);
            int status = 0;
            try {
                const std::string text = work(w);
                // write may take just part of the text, so the rest is sent in further rounds.
                for (size_t done = 0; done < text.size();) {
                    const ssize_t n = write(fds[1], text.data() + done, text.size() - done);
                    if (n <= 0) {
                        status = 1;
                        break;
                    }
                    done += static_cast<size_t>(n);
                }
            } catch (...) {
                status = 1;
            }
            close(fds[1]);
            // _exit skips the exit handlers and buffered output the child inherited from the
            // parent.
            _exit(status);
        }
        // While the parent held this end open, its read below would never see the end of the text.
        close(fds[1]);
        running.push_back({pid, fds[0]});
    }
    bool failed = false;
    std::vector<std::string> texts;
    for (const Worker& w : running) {
        std::string text;
        char buffer[65536];
        for (ssize_t n; (n = read(w.fd, buffer, sizeof buffer)) != 0;) {
            if (n < 0) {
                if (errno == EINTR) continue;
                failed = true;
                break;
            }
            text.append(buffer, static_cast<size_t>(n));
        }
        close(w.fd);
        int status = 0;
        // Waiting comes after reading, since a child blocked on a full pipe could not exit.
        waitpid(w.pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = true;
        texts.push_back(std::move(text));
    }
    if (failed) throw std::runtime_error("a solver worker failed");
    return texts;
}

} // namespace tools
