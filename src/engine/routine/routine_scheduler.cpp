// SPDX-License-Identifier: MIT
#include "engine/core/guard.h"
#include "engine/routine/routine_scheduler.h"

#include <algorithm>

#include "engine/scene/behaviour.h"
#include "engine/core/clock.h"
#include "engine/core/logger.h"
#include "engine/scene/scene_object.h"

namespace engine {

// One started routine. The entry owns the coroutine frame and destroys it when erased. Entries are
// held by pointer, so a reference to one stays valid when a nested Start grows the vector.
struct RoutineScheduler::Entry {
    ComponentRef<Behaviour> owner;
    const Behaviour* ownerKey; // identity only; never dereferenced once the owner may be gone
    std::string name;
    Routine::Handle handle;
    bool stopped = false;
    ~Entry() {
        if (handle) handle.destroy();
    }
};

RoutineScheduler::RoutineScheduler(Clock& clock) : clock_(clock) {}
RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Start(Behaviour& owner, const std::string& name, Routine routine) {
    // Takes the handle out of the Routine, whose destructor would otherwise destroy the frame.
    Routine::Handle h = routine.Release();
    if (!h) return;
    auto entry = std::make_unique<Entry>();
    entry->owner = ComponentRef<Behaviour>(&owner);
    entry->ownerKey = &owner;
    entry->name = name;
    entry->handle = h;
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    // Counts as a tick, so a routine that stops itself in its first part is only marked; erasing
    // it then would destroy a coroutine that is still running.
    ++ticking_;
    Resume(e);
    --ticking_;
    if (ticking_ == 0) SweepStopped();
}

void RoutineScheduler::Resume(Entry& e) {
    auto& promise = e.handle.promise();
    // Cleared first, so that afterwards the variant holds only what this run awaited. An old
    // EndOfFrame would raise endOfFrameDue_ again even if the routine had returned.
    promise.wait = std::monostate{};
    e.handle.resume();
    if (std::holds_alternative<Routine::promise_type::EndOfFrame>(promise.wait)) endOfFrameDue_ = true;
    if (promise.error) {
        Guarded([&] { std::rethrow_exception(promise.error); },
                [&](std::string_view what) {
                    const Behaviour* b = e.owner.get();
                    Log::Error("Exception in routine '" + e.name + "'" +
                               (b ? " of " + b->TypeName() + " on '" + b->name() + "'" : std::string()) + ": " +
                               std::string(what));
                });
        MarkStopped(e);
    }
    // A finished routine rests at its final suspend point, so its frame still exists and is freed
    // with the entry.
    if (e.handle.done()) MarkStopped(e);
}

void RoutineScheduler::Stop(const Behaviour& owner, const std::string& name) {
    for (auto& e : entries_)
        if (e->ownerKey == &owner && e->name == name) MarkStopped(*e);
    // During a tick the entries stay in place, because ResumeWhere walks them by index.
    if (ticking_ == 0) SweepStopped();
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
    for (auto& e : entries_)
        if (e->ownerKey == &owner) MarkStopped(*e);
    if (ticking_ == 0) SweepStopped();
}

bool RoutineScheduler::IsRunning(const Behaviour& owner, const std::string& name) const {
    for (const auto& e : entries_)
        if (!e->stopped && e->ownerKey == &owner && e->name == name) return true;
    return false;
}

size_t RoutineScheduler::count() const {
    size_t n = 0;
    for (const auto& e : entries_) n += !e->stopped;
    return n;
}

template <class Ready> void RoutineScheduler::ResumeWhere(Ready ready) {
    ++ticking_;
    // Routines started while we walk have run their first part already; they wait for the next tick.
    for (size_t i = 0, n = entries_.size(); i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.stopped) continue;
        // The owner is gone but its routine was not stopped: end it without resuming, as its code
        // may use the behaviour.
        if (!e.owner) {
            MarkStopped(e);
            continue;
        }
        if (ready(e.handle.promise().wait)) Resume(e);
    }
    // A resumed routine may call Start, which nests: ticking_ goes 1, 2, 1, and only the outermost
    // level reaches 0 and sweeps.
    --ticking_;
    if (ticking_ == 0) SweepStopped();
}

void RoutineScheduler::ResumeDue() {
    using P = Routine::promise_type;
    ResumeWhere([this](auto& wait) {
        if (auto* t = std::get_if<P::UntilTime>(&wait)) return clock_.time() >= t->at;
        // A wait begun in frame 7 is over from frame 8 on, so another tick within frame 7 does not
        // resume it.
        if (auto* f = std::get_if<P::NextFrame>(&wait)) return clock_.frameCount() > f->afterFrame;
        // An empty predicate counts as met; calling an empty std::function would throw.
        if (auto* u = std::get_if<WaitUntil>(&wait)) return !u->predicate || u->predicate();
        return std::holds_alternative<std::monostate>(wait);
    });
}

void RoutineScheduler::TickEndOfFrame() {
    // A routine starts waiting for the end of the frame only when it runs: if none did since the last
    // pass, none waits.
    if (!endOfFrameDue_) return;
    // Lowered before the walk: a routine that awaits the end of the frame again raises it in
    // Resume, and clearing it afterwards would lose that.
    endOfFrameDue_ = false;
    ResumeWhere([](auto& wait) { return std::holds_alternative<Routine::promise_type::EndOfFrame>(wait); });
}

void RoutineScheduler::MarkStopped(Entry& e) {
    e.stopped = true;
    sweepDue_ = true;
}

void RoutineScheduler::SweepStopped() {
    // Most frames stop nothing: then there is nothing to walk.
    if (!sweepDue_) return;
    sweepDue_ = false;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->stopped; }),
                   entries_.end());
}

void RoutineScheduler::Clear() {
    for (auto& e : entries_) MarkStopped(*e);
    if (ticking_ == 0) SweepStopped();
}

} // namespace engine
