// SPDX-License-Identifier: MIT
#include "app/memory_file_ops.h"

#include <cerrno>

namespace app {

namespace {
int Fail(int err) {
    errno = err;
    return -1;
}
} // namespace

// Creates the file or empties an existing one at once, and cannot fail. Descriptors count up from
// 3 and are not reused, so a closed one stays invalid for good.
int MemoryFileOps::Open(const std::string& path) {
    files_[path].clear();
    open_[next_] = path;
    return next_++;
}

// A descriptor stands for a path, not for the bytes: after a Rename, a write through a descriptor
// still open would start a new file at the old path. Close before renaming.
ssize_t MemoryFileOps::Write(int fd, const void* data, size_t size) {
    const auto it = open_.find(fd);
    if (it == open_.end()) return Fail(EBADF);
    files_[it->second].append(static_cast<const char*>(data), size);
    return static_cast<ssize_t>(size);
}

int MemoryFileOps::Fsync(int fd) { return open_.count(fd) ? 0 : Fail(EBADF); }

int MemoryFileOps::Close(int fd) { return open_.erase(fd) ? 0 : Fail(EBADF); }

int MemoryFileOps::Rename(const std::string& from, const std::string& to) {
    const auto it = files_.find(from);
    if (it == files_.end()) return Fail(ENOENT);
    // The bytes are moved out before the erase and put back after it, so renaming a file to its
    // own name keeps it. An existing target is replaced, where Link refuses it.
    std::string bytes = std::move(it->second);
    files_.erase(it);
    files_[to] = std::move(bytes);
    return 0;
}

int MemoryFileOps::Link(const std::string& from, const std::string& to) {
    const auto it = files_.find(from);
    if (it == files_.end()) return Fail(ENOENT);
    if (files_.count(to)) return Fail(EEXIST);
    // The store never writes to a file after linking it, so a copy behaves as a second name would.
    files_[to] = it->second;
    return 0;
}

int MemoryFileOps::Unlink(const std::string& path) { return files_.erase(path) ? 0 : Fail(ENOENT); }

bool MemoryFileOps::Exists(const std::string& path) { return files_.count(path) > 0; }

int MemoryFileOps::ReadFile(const std::string& path, std::string& out, size_t maxBytes) {
    out.clear();
    const auto it = files_.find(path);
    if (it == files_.end()) return Fail(ENOENT);
    // A file of exactly `maxBytes` is still read. On either failure `out` is left empty.
    if (it->second.size() > maxBytes) return Fail(EFBIG);
    out = it->second;
    return 0;
}

// Paths are plain map keys, so there are no folders to make or sync.
int MemoryFileOps::MakeDirs(const std::string&) { return 0; }
int MemoryFileOps::FsyncDir(const std::string&) { return 0; }

} // namespace app
