// SPDX-License-Identifier: MIT
// Power-cut tests: a disk in memory that keeps apart what is on the platter and what is only in the
// cache. File contents reach the platter at the file's fsync, folder entries (new names, renames, links,
// removals, new folders) at the folder's own fsync. After any call, PowerCuts() lists every disk a power
// cut at that moment may leave: any subset of each folder's unflushed entries, in the order made, and each
// unflushed file either as it was or as written, cut at any sector.
#pragma once

#include <cerrno>
#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/storage/file_ops.h"

namespace testing_support {

class PowerCutDisk : public engine::FileOps {
public:
    static constexpr size_t kSector = 512;

    PowerCutDisk() { nodes_.push_back(Node{true, {}, {}, {}, {}, {}}); } // the root folder

    /// Runs after every call that changes the disk or flushes part of it, with the call in `lastCall`.
    std::function<void()> afterEachChange;
    std::string lastCall;

    /// Makes `path` and its missing parents as a program outside the seam would (the platform's pref
    /// path, say): nothing flushed. With `flushed`, every folder made is on the platter already, as one
    /// made long ago.
    void MakeFoldersOutside(const std::string& path, bool flushed) {
        int at = 0;
        for (const std::string& part : Parts(path)) {
            auto it = nodes_[size_t(at)].entries.find(part);
            if (it == nodes_[size_t(at)].entries.end()) {
                const int made = NewNode(true);
                Change(at, {part, made, {}});
                if (flushed)
                    Flush(at);
                it = nodes_[size_t(at)].entries.find(part);
            }
            at = it->second;
        }
    }

    /// Every disk a power cut now may leave, each as a fresh start would find it (all on the platter).
    std::vector<PowerCutDisk> PowerCuts() const {
        struct Choice {
            int node;
            size_t count;
        };
        std::vector<Choice> choices;
        std::vector<std::vector<std::string>> contents(nodes_.size());
        for (size_t i = 0; i < nodes_.size(); ++i) {
            const Node& n = nodes_[i];
            if (n.folder && !n.changes.empty()) {
                if (n.changes.size() > 12)
                    throw std::length_error("too many unflushed changes in one folder to replay");
                choices.push_back({int(i), size_t(1) << n.changes.size()});
            } else if (!n.folder && n.data != n.dataOnDisk) {
                std::set<std::string> seen{n.dataOnDisk};
                for (size_t cut = 0; cut < n.data.size(); cut += kSector)
                    seen.insert(n.data.substr(0, cut));
                seen.insert(n.data);
                contents[i].assign(seen.begin(), seen.end());
                choices.push_back({int(i), contents[i].size()});
            }
        }
        std::vector<PowerCutDisk> out;
        std::vector<size_t> pick(choices.size(), 0);
        for (;;) {
            PowerCutDisk disk;
            disk.nodes_ = nodes_;
            for (Node& n : disk.nodes_) {
                n.entries = n.entriesOnDisk;
                n.changes.clear();
                n.data = n.dataOnDisk;
            }
            for (size_t c = 0; c < choices.size(); ++c) {
                const Node& was = nodes_[size_t(choices[c].node)];
                Node& n = disk.nodes_[size_t(choices[c].node)];
                if (n.folder) {
                    for (size_t k = 0; k < was.changes.size(); ++k)
                        if (pick[c] >> k & 1)
                            Apply(n.entries, was.changes[k]);
                    n.entriesOnDisk = n.entries;
                } else {
                    n.data = n.dataOnDisk = contents[size_t(choices[c].node)][pick[c]];
                }
            }
            out.push_back(std::move(disk));
            size_t c = 0;
            while (c < choices.size() && ++pick[c] == choices[c].count)
                pick[c++] = 0;
            if (c == choices.size())
                break;
        }
        return out;
    }

    // The calls the code under test makes.
    int Open(const std::string& path) override {
        int parent = 0;
        std::string name;
        if (int err = Parent(path, parent, name))
            return Fail(err);
        auto it = nodes_[size_t(parent)].entries.find(name);
        int node;
        if (it == nodes_[size_t(parent)].entries.end()) {
            node = NewNode(false);
            Change(parent, {name, node, {}});
        } else {
            node = it->second;
            if (nodes_[size_t(node)].folder)
                return Fail(EISDIR);
            nodes_[size_t(node)].data.clear();
        }
        const int fd = nextFd_++;
        open_[fd] = node;
        Changed("open " + path);
        return fd;
    }
    ssize_t Write(int fd, const void* data, size_t size) override {
        auto it = open_.find(fd);
        if (it == open_.end())
            return Fail(EBADF);
        nodes_[size_t(it->second)].data.append(static_cast<const char*>(data), size);
        Changed("write");
        return ssize_t(size);
    }
    int Fsync(int fd) override {
        auto it = open_.find(fd);
        if (it == open_.end())
            return Fail(EBADF);
        Node& n = nodes_[size_t(it->second)];
        n.dataOnDisk = n.data;
        Changed("fsync");
        return 0;
    }
    int Close(int fd) override { return open_.erase(fd) ? 0 : Fail(EBADF); }
    int Rename(const std::string& from, const std::string& to) override {
        int fromParent = 0, toParent = 0, node = 0;
        std::string fromName, toName;
        if (int err = Parent(from, fromParent, fromName))
            return Fail(err);
        if (int err = Parent(to, toParent, toName))
            return Fail(err);
        if (int err = Find(from, node))
            return Fail(err);
        if (fromParent != toParent)
            return Fail(EXDEV); // one folder's entries change together; the store never renames across
        if (fromName != toName)
            Change(fromParent, {toName, node, fromName});
        Changed("rename " + from + " " + to);
        return 0;
    }
    int Link(const std::string& from, const std::string& to) override {
        int parent = 0, node = 0;
        std::string name;
        if (int err = Find(from, node))
            return Fail(err);
        if (nodes_[size_t(node)].folder)
            return Fail(EPERM);
        if (int err = Parent(to, parent, name))
            return Fail(err);
        if (nodes_[size_t(parent)].entries.count(name))
            return Fail(EEXIST);
        Change(parent, {name, node, {}});
        Changed("link " + from + " " + to);
        return 0;
    }
    int Unlink(const std::string& path) override {
        int parent = 0, node = 0;
        std::string name;
        if (int err = Find(path, node))
            return Fail(err);
        if (nodes_[size_t(node)].folder)
            return Fail(EISDIR);
        Parent(path, parent, name);
        Change(parent, {{}, -1, name});
        Changed("unlink " + path);
        return 0;
    }
    bool Exists(const std::string& path) override {
        int node = 0;
        return Find(path, node) == 0;
    }
    bool IsFolder(const std::string& path) override {
        int node = 0;
        if (int err = Find(path, node))
            return Fail(err), false;
        return nodes_[size_t(node)].folder || (Fail(ENOTDIR), false);
    }
    int ReadFile(const std::string& path, std::string& out, size_t maxBytes) override {
        out.clear();
        int node = 0;
        if (int err = Find(path, node))
            return Fail(err);
        if (nodes_[size_t(node)].folder)
            return Fail(EISDIR);
        if (nodes_[size_t(node)].data.size() > maxBytes)
            return Fail(EFBIG);
        out = nodes_[size_t(node)].data;
        return 0;
    }
    int MakeDir(const std::string& path) override {
        int parent = 0;
        std::string name;
        if (int err = Parent(path, parent, name))
            return Fail(err);
        if (nodes_[size_t(parent)].entries.count(name))
            return Fail(EEXIST);
        Change(parent, {name, NewNode(true), {}});
        Changed("mkdir " + path);
        return 0;
    }
    int FsyncDir(const std::string& path) override {
        int node = 0;
        if (int err = Find(path, node))
            return Fail(err);
        if (!nodes_[size_t(node)].folder)
            return Fail(ENOTDIR);
        Flush(node);
        Changed("fsync folder " + path);
        return 0;
    }

private:
    // One change of a folder's entries: `set` names `node` (when not empty), and `remove` loses its name.
    struct Edit {
        std::string set;
        int node = -1;
        std::string remove;
    };
    struct Node {
        bool folder = false;
        std::string data, dataOnDisk;
        std::map<std::string, int> entries, entriesOnDisk;
        std::vector<Edit> changes; // made since the folder's last flush, oldest first
    };

    static std::vector<std::string> Parts(const std::string& path) {
        std::vector<std::string> parts;
        size_t start = 0;
        while (start <= path.size()) {
            size_t end = path.find('/', start);
            if (end == std::string::npos)
                end = path.size();
            if (end > start)
                parts.push_back(path.substr(start, end - start));
            start = end + 1;
        }
        return parts;
    }
    static void Apply(std::map<std::string, int>& entries, const Edit& e) {
        if (!e.remove.empty())
            entries.erase(e.remove);
        if (!e.set.empty())
            entries[e.set] = e.node;
    }
    static int Fail(int err) {
        errno = err;
        return -1;
    }
    int NewNode(bool folder) {
        nodes_.push_back(Node{folder, {}, {}, {}, {}, {}});
        return int(nodes_.size() - 1);
    }
    void Change(int folder, const Edit& e) {
        Apply(nodes_[size_t(folder)].entries, e);
        nodes_[size_t(folder)].changes.push_back(e);
    }
    void Flush(int folder) {
        nodes_[size_t(folder)].entriesOnDisk = nodes_[size_t(folder)].entries;
        nodes_[size_t(folder)].changes.clear();
    }
    void Changed(std::string call) {
        lastCall = std::move(call);
        if (afterEachChange)
            afterEachChange();
    }
    // Walks `parts` from the root; 0, or the errno a real walk gives.
    int Walk(const std::vector<std::string>& parts, size_t count, int& node) const {
        node = 0;
        for (size_t i = 0; i < count; ++i) {
            if (!nodes_[size_t(node)].folder)
                return ENOTDIR;
            auto it = nodes_[size_t(node)].entries.find(parts[i]);
            if (it == nodes_[size_t(node)].entries.end())
                return ENOENT;
            node = it->second;
        }
        return 0;
    }
    int Find(const std::string& path, int& node) const {
        const auto parts = Parts(path);
        return Walk(parts, parts.size(), node);
    }
    int Parent(const std::string& path, int& parent, std::string& name) const {
        const auto parts = Parts(path);
        if (parts.empty())
            return EEXIST; // the root itself
        if (int err = Walk(parts, parts.size() - 1, parent))
            return err;
        if (!nodes_[size_t(parent)].folder)
            return ENOTDIR;
        name = parts.back();
        return 0;
    }

    std::vector<Node> nodes_;
    std::map<int, int> open_; // descriptor -> node
    int nextFd_ = 3;
};

} // namespace testing_support
