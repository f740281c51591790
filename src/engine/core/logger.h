// SPDX-License-Identifier: MIT
// The engine's log: three levels, written to stderr and kept in memory for tests and the headless driver.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { INFO, WARNING, ERROR };

/// Name of a level as the driver prints it: "info", "warning" or "error".
const char* LogLevelName(LogLevel level);

struct LogEntry {
    LogLevel level;
    std::string text;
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

private:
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
