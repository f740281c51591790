// SPDX-License-Identifier: MIT
// Listeners called from a snapshot of their list, since a listener may add or clear listeners or destroy
// their owner. The listeners are held by shared handles and the snapshot copies only the handles, into a
// list kept per depth of nested calls, so a call costs no allocation once each depth has been reached.
#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class Fn> class ListenerList {
public:
    void Add(Fn fn) { items_.push_back(std::make_shared<const Fn>(std::move(fn))); }
    void Clear() { items_.clear(); }
    size_t size() const { return items_.size(); }

    /// Calls `each(listener)` for every listener there is now, whatever the calls do to the list.
    template <class Each> void ForEach(Each&& each) const {
        if (items_.empty()) return;
        std::vector<Handle>& snapshot = Snapshot();
        snapshot.assign(items_.begin(), items_.end());
        struct Leave {
            std::vector<Handle>& snapshot;
            ~Leave() {
                snapshot.clear();
                --Depth();
            }
        } leave{snapshot};
        ++Depth();
        for (const Handle& fn : snapshot) each(*fn);
    }

private:
    using Handle = std::shared_ptr<const Fn>;
    static size_t& Depth() {
        thread_local size_t depth = 0;
        return depth;
    }
    static std::vector<Handle>& Snapshot() {
        thread_local std::vector<std::unique_ptr<std::vector<Handle>>> byDepth;
        const size_t depth = Depth();
        while (byDepth.size() <= depth) byDepth.push_back(std::make_unique<std::vector<Handle>>());
        return *byDepth[depth];
    }
    std::vector<Handle> items_;
};

} // namespace engine
