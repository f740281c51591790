// SPDX-License-Identifier: MIT
// Fuzzes the save-file loader: whatever bytes the main file and its backup hold, Load never crashes,
// and what it keeps is what a save writes back and reads again. All in memory, so it runs fast.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/core/logger.h"
#include "engine/storage/file_ops.h"
#include "engine/storage/pref_store.h"

namespace {

/// A folder in memory: files by path, and descriptors that write into them.
class MemoryFiles : public engine::FileOps {
public:
    std::map<std::string, std::string> files;

    int Open(const std::string& path) override {
        files[path].clear();
        open_[next_] = path;
        return next_++;
    }
    ssize_t Write(int fd, const void* data, size_t size) override {
        files[open_.at(fd)].append(static_cast<const char*>(data), size);
        return static_cast<ssize_t>(size);
    }
    int Fsync(int) override { return 0; }
    int Close(int fd) override {
        open_.erase(fd);
        return 0;
    }
    int Rename(const std::string& from, const std::string& to) override {
        auto it = files.find(from);
        if (it == files.end()) return Fail(ENOENT);
        std::string data = std::move(it->second);
        files.erase(it);
        files[to] = std::move(data);
        return 0;
    }
    int Link(const std::string& from, const std::string& to) override {
        if (!files.count(from)) return Fail(ENOENT);
        if (files.count(to)) return Fail(EEXIST);
        files[to] = files[from];
        return 0;
    }
    int Unlink(const std::string& path) override { return files.erase(path) ? 0 : Fail(ENOENT); }
    bool Exists(const std::string& path) override { return files.count(path) != 0; }
    int ReadFile(const std::string& path, std::string& out, size_t maxBytes) override {
        auto it = files.find(path);
        if (it == files.end()) return Fail(ENOENT);
        if (it->second.size() > maxBytes) return Fail(EFBIG);
        out = it->second;
        return 0;
    }
    int MakeDirs(const std::string&) override { return 0; }
    int FsyncDir(const std::string&) override { return 0; }

private:
    static int Fail(int err) {
        errno = err;
        return -1;
    }
    std::map<int, std::string> open_;
    int next_ = 3;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte says which files the rest fills: the main file, the backup behind a damaged main
    // file, or both (split at the second byte's share of the rest).
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    MemoryFiles disk;
    const std::string main = "/data/prefs.json", backup = "/data/prefs.json.bak";
    switch (data[0] % 3) {
    case 0: disk.files[main] = rest; break;
    case 1:
        disk.files[main] = "damaged";
        disk.files[backup] = rest;
        break;
    default: {
        const size_t cut = rest.empty() ? 0 : (static_cast<unsigned char>(rest[0]) * rest.size()) / 256;
        disk.files[main] = rest.substr(0, cut);
        disk.files[backup] = rest.substr(cut);
    }
    }
    engine::Logger log;
    log.SetEcho(false);
    engine::PrefStore store(log, "/data", "prefs.json", &disk);
    store.Load();
    // Whatever was kept must survive a save and a fresh load exactly.
    const auto kept = store.values();
    store.SetInt("fuzz", 1);
    if (!store.Save()) std::abort();
    engine::PrefStore again(log, "/data", "prefs.json", &disk);
    again.Load();
    auto expected = kept;
    expected.insert_or_assign("fuzz", engine::PrefStore::Value(1));
    if (again.values().size() != expected.size()) std::abort();
    for (const auto& [key, value] : expected) {
        const auto it = again.values().find(key);
        if (it == again.values().end() || it->second.index() != value.index()) std::abort();
        // NaN is the one value that is not equal to itself; it must stay NaN.
        if (const float* f = std::get_if<float>(&value)) {
            const float g = std::get<float>(it->second);
            if (!(*f == g || (*f != *f && g != g))) std::abort();
        } else if (!(it->second == value)) {
            std::abort();
        }
    }
    return 0;
}
