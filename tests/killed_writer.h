// SPDX-License-Identifier: MIT
// Crash-safety tests: a child process writes as fast as it can and is killed at a random moment, so the
// test can check what a kill in the middle of a write leaves on disk.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <functional>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testing_support {

/// Tells the parent that write number `n` finished.
using ReportWrite = std::function<void(int64_t n)>;

/// Runs `writeForever` in a forked child that calls `report` after each write it finished (and leaves
/// with `_exit` on any failure of its own). Once the first report arrives, waits a random 0 to 4 ms drawn
/// from `rng` and kills the child with SIGKILL. `lastReported` becomes the last number reported, and
/// stays as it was when none was. Check with ASSERT_NO_FATAL_FAILURE: a failure here is fatal.
inline void KillWriterMidway(std::mt19937& rng, const std::function<void(const ReportWrite&)>& writeForever,
                             int64_t& lastReported) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // A failed check below must not leave the child writing for ever.
    struct Reaper {
        pid_t pid;
        ~Reaper() {
            if (pid > 0)
                kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
        }
    } reaper{pid};
    if (pid == 0) {
        reaper.pid = 0;
        close(fds[0]);
        writeForever([&fds](int64_t n) {
            if (write(fds[1], &n, sizeof n) != sizeof n)
                _exit(4);
        });
        _exit(5); // a writer never returns
    }
    close(fds[1]);
    // Wait for the first write so every kill lands among writes, then give it a random while longer.
    pollfd pfd{fds[0], POLLIN, 0};
    ASSERT_EQ(poll(&pfd, 1, 20000), 1) << "the child never finished a write";
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<>(0, 4000)(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    reaper.pid = 0;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    int64_t n = 0;
    while (read(fds[0], &n, sizeof n) == sizeof n)
        lastReported = n;
    close(fds[0]);
}

} // namespace testing_support
