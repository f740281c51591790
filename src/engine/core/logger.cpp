// SPDX-License-Identifier: MIT
#include "engine/core/logger.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/engine.h"

namespace engine {

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::INFO: return "info";
    case LogLevel::WARNING: return "warning";
    case LogLevel::ERROR: return "error";
    }
    // Reached only by a value that is none of the enumerators.
    return "info";
}

namespace {
constexpr size_t kLogBlock = 64 * 1024;
} // namespace

Logger::Logger() { entries_.reserve(1024); }

// Copies the text into the last block and returns a view of the copy, so an entry does not depend
// on the caller's buffer. No terminator is stored.
std::string_view Logger::Keep(std::string_view text) {
    if (text.empty()) return {};
    // A line is never split: with 65000 of 65536 bytes used, a 600-byte line opens a new block and
    // the 536 bytes left stay unused.
    if (blocks_.empty() || blockSize_ - blockUsed_ < text.size()) {
        // A line over 64 KiB gets a block of exactly its own size.
        blockSize_ = std::max(kLogBlock, text.size());
        blocks_.push_back(std::make_unique<char[]>(blockSize_));
        blockUsed_ = 0;
    }
    char* at = blocks_.back().get() + blockUsed_;
    std::memcpy(at, text.data(), text.size());
    blockUsed_ += text.size();
    return {at, text.size()};
}

void Logger::Write(LogLevel level, std::string_view text) {
    entries_.push_back({level, Keep(text)});
    if (echo_) std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), int(text.size()), text.data());
}

std::vector<LogEntry> Logger::TakeSinceMark() {
    std::vector<LogEntry> out(entries_.begin() + std::ptrdiff_t(mark_), entries_.end());
    mark_ = entries_.size();
    return out;
}

void Logger::Clear() {
    entries_.clear();
    // A mark left past the end of the emptied list would give TakeSinceMark an invalid range.
    mark_ = 0;
    // This also ends the texts of entries that TakeSinceMark handed out earlier, as those copies
    // hold only views.
    blocks_.clear();
    blockUsed_ = blockSize_ = 0;
}

namespace {
// Tools and backends may log before any engine exists: then the line goes to stderr alone.
void Write(LogLevel level, std::string_view text) {
    if (Engine* e = Engine::CurrentOrNull())
        e->log().Write(level, text);
    else
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
}
} // namespace

void Log::Info(std::string_view text) { Write(LogLevel::INFO, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::WARNING, text); }
void Log::Error(std::string_view text) { Write(LogLevel::ERROR, text); }

} // namespace engine
