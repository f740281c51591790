// SPDX-License-Identifier: MIT
// FileOps: the POSIX calls themselves.
#include "engine/storage/file_ops.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {

#if defined(__EMSCRIPTEN__)
namespace {
// In the browser the files live in memory and the page copies the save folder into IndexedDB
// (Module.tbSaves, web/page.js): flushing the folder is that copy, and a save counts only once the
// browser has committed it. 0 when it has, 1 with no IndexedDB to write to, 2 when its quota is full.
// A program the page gives no such copy (a script run) keeps its files in memory only, like a tmpfs.
EM_JS(int, tb_web_saves_copied, (), { return Module.tbSaves ? 1 : 0; });
EM_ASYNC_JS(int, tb_web_flush_folder, (const char* path), {
    const saves = Module.tbSaves;
    if (!saves) return 1;
    return await saves.flush(UTF8ToString(path));
});
} // namespace
#endif

// Forwards each operation to its POSIX call and leaves errno for the caller to read. Opening and
// reading retry when a signal interrupts them, while Write and the other plain forwards make a
// single attempt. Where a descriptor is closed after a failure, errno is saved first.
int FileOps::Open(const std::string& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

ssize_t FileOps::Write(int fd, const void* data, size_t size) {
    return ::write(fd, data, size);
}

int FileOps::Fsync(int fd) {
    return ::fsync(fd);
}

int FileOps::Close(int fd) {
    return ::close(fd);
}

int FileOps::Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}

int FileOps::Link(const std::string& from, const std::string& to) {
    return ::link(from.c_str(), to.c_str());
}

int FileOps::Unlink(const std::string& path) {
    return ::unlink(path.c_str());
}

bool FileOps::Exists(const std::string& path) {
    struct stat st;
    // lstat does not follow links, so a dangling link counts as existing.
    return ::lstat(path.c_str(), &st) == 0;
}

bool FileOps::IsFolder(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

int FileOps::ReadFile(const std::string& path, std::string& out, size_t maxBytes) {
    out.clear();
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        // Checked before appending, so the output never grows past maxBytes; a file of exactly
        // that size passes. On failure it may hold the part read so far.
        if (n < 0 || out.size() + size_t(n) > maxBytes) {
            // Saved because close may overwrite errno.
            int err = n < 0 ? errno : EFBIG;
            ::close(fd);
            errno = err;
            return -1;
        }
        if (n == 0)
            break;
        out.append(buf, size_t(n));
    }
    // A read-only descriptor has nothing to flush, so a failing close loses nothing here.
    ::close(fd);
    return 0;
}

std::string ParentFolder(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    const size_t slash = p.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return p.substr(0, slash);
}

bool FlushNotPossible(int err) {
    return err == EACCES || err == EPERM || err == EINVAL || err == EROFS;
}

int FileOps::MakeDir(const std::string& path) {
    return ::mkdir(path.c_str(), 0755);
}

int FileOps::MakeDirs(const std::string& path) {
    if (path.empty())
        return 0;
    // The usual case, at every save: the folder is there, and so is everything above it.
    if (IsFolder(path))
        return 0;
    // Walk the path from the top so every missing parent is made before its child.
    for (size_t pos = 1;; ++pos) {
        pos = path.find('/', pos);
        std::string part = path.substr(0, pos);
        if (MakeDir(part) == 0) {
            // A new folder's name lives in its parent: until that is flushed, a power cut may take the
            // folder, and every save inside it, away.
            if (FsyncDir(ParentFolder(part)) != 0 && !FlushNotPossible(errno))
                return -1;
        } else if (errno != EEXIST) {
            return -1;
        }
        if (pos == std::string::npos)
            break;
    }
    return IsFolder(path) ? 0 : -1;
}

int FileOps::FsyncDir(const std::string& path) {
#if defined(__EMSCRIPTEN__)
    if (!tb_web_saves_copied())
        return 0;
    switch (tb_web_flush_folder(path.c_str())) {
    case 0:
        return 0;
    case 2:
        errno = ENOSPC;
        return -1;
    default:
        errno = EIO;
        return -1;
    }
#else
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    int rc = ::fsync(fd);
    int err = errno;
    ::close(fd);
    errno = err;
    return rc;
#endif
}

} // namespace engine
