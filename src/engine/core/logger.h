// SPDX-License-Identifier: MIT
// The engine's log: three levels, written to stderr and kept in memory for tests and the headless driver.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { INFO, WARNING, ERROR };

/// Name of a level as the driver prints it: "info", "warning" or "error".
const char* LogLevelName(LogLevel level);

struct LogEntry {
    LogLevel level;
    /// A view of the text the logger keeps until its Clear or its end: copy it to keep it longer.
    std::string_view text;
};

class Logger {
public:
    void Write(LogLevel level, std::string_view text);

    /// Everything written since the engine started, oldest first.
    const std::vector<LogEntry>& entries() const { return entries_; }
    /// Entries written since the previous call (the driver's `log` step).
    std::vector<LogEntry> TakeSinceMark();
    void Clear();

    /// Whether lines also go to stderr (on by default; the driver turns it off when it prints the log itself).
    void SetEcho(bool echo) { echo_ = echo; }

    Logger();
    // A copy's entries would point into the other's texts.
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;
    Logger(Logger&&) = default;
    Logger& operator=(Logger&&) = default;

private:
    // The lines' texts, end to end in blocks that never move: a line costs no allocation of its own, only
    // a new block now and then (and the entry list's growth).
    std::vector<std::unique_ptr<char[]>> blocks_;
    size_t blockUsed_ = 0, blockSize_ = 0;
    std::string_view Keep(std::string_view text);
    std::vector<LogEntry> entries_;
    size_t mark_ = 0;
    bool echo_ = true;
};

/// Facade over the current engine's logger.
struct Log {
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
};

} // namespace engine
