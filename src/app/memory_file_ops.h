// SPDX-License-Identifier: MIT
// Files kept in memory behind the preference store's file seam: a recording's copy of a saved game is
// read and replayed through the store's own code, without touching a disk.
#pragma once

#include <map>
#include <string>

#include "engine/storage/file_ops.h"

namespace app {

/// Whole files by path; a descriptor writes into its file at once. Fails like POSIX (-1, errno set).
class MemoryFileOps final : public engine::FileOps {
public:
    /// Puts a file in place, replacing any of that path.
    void Put(const std::string& path, std::string bytes) { files_[path] = std::move(bytes); }
    const std::map<std::string, std::string>& files() const { return files_; }

    int Open(const std::string& path) override;
    ssize_t Write(int fd, const void* data, size_t size) override;
    int Fsync(int fd) override;
    int Close(int fd) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Link(const std::string& from, const std::string& to) override;
    int Unlink(const std::string& path) override;
    bool Exists(const std::string& path) override;
    int ReadFile(const std::string& path, std::string& out, size_t maxBytes) override;
    int MakeDirs(const std::string& path) override;
    int FsyncDir(const std::string& path) override;

private:
    std::map<std::string, std::string> files_;
    std::map<int, std::string> open_; // descriptor -> path
    int next_ = 3;
};

} // namespace app
