// SPDX-License-Identifier: MIT
// The file system calls the preference store makes, behind one seam so tests can fail any of them.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

namespace engine {

/// POSIX file calls. Every call reports like POSIX: -1 (or false) with `errno` set on failure. The default
/// methods call the operating system; a test overrides one to inject a failure at that step.
class FileOps {
public:
    virtual ~FileOps() = default;

    /// Creates or truncates `path` for writing (mode 0644). Returns the descriptor or -1.
    virtual int Open(const std::string& path);
    /// One write(2): may write fewer than `size` bytes or fail with EINTR; the caller loops.
    virtual ssize_t Write(int fd, const void* data, size_t size);
    virtual int Fsync(int fd);
    /// Releases `fd` even when it fails; never call it twice for one descriptor.
    virtual int Close(int fd);
    /// Atomically replaces `to` with `from`.
    virtual int Rename(const std::string& from, const std::string& to);
    /// Makes `to` a second name for `from`; fails with EEXIST when `to` exists.
    virtual int Link(const std::string& from, const std::string& to);
    virtual int Unlink(const std::string& path);
    /// Whether anything (file, folder, dangling link) has that name.
    virtual bool Exists(const std::string& path);
    /// Whether `path` is a folder (links followed); false with `errno` set otherwise (ENOTDIR when
    /// something else has the name).
    virtual bool IsFolder(const std::string& path);
    /// Reads the whole file into `out`. Files larger than `maxBytes` fail with EFBIG.
    virtual int ReadFile(const std::string& path, std::string& out, size_t maxBytes = 16u << 20);
    /// Creates one folder (mode 0755); fails with EEXIST when the name is taken.
    virtual int MakeDir(const std::string& path);
    /// Creates `path` and any missing parent folders (mode 0755); an existing folder is fine. The parent
    /// of every folder it makes is flushed, so the new name is on disk when this returns.
    virtual int MakeDirs(const std::string& path);
    /// Flushes the folder itself, so a rename inside it survives a power cut.
    virtual int FsyncDir(const std::string& path);
};

/// The folder holding `path` ("/a/b" -> "/a", "/a" -> "/", "a" -> "."); "/" and "." are their own.
std::string ParentFolder(const std::string& path);

/// Whether a failed FsyncDir means the folder cannot be flushed by this program at all (not ours to
/// open, a file system without folder flushes) rather than that a flush failed: a folder above the ones
/// the game owns may be like that, and is passed over.
bool FlushNotPossible(int err);

} // namespace engine
