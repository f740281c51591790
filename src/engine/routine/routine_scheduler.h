// SPDX-License-Identifier: MIT
// Runs timed routines, keyed by (owner behaviour, name). A stop asked for while routines are being
// resumed marks them, and they are swept after the tick.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/object_ref.h"
#include "engine/routine/routine.h"

namespace engine {

class Behaviour;
class Clock;

class RoutineScheduler {
public:
    explicit RoutineScheduler(Clock& clock);
    ~RoutineScheduler();

    /// Runs the routine at once up to its first wait, then keeps it until it ends.
    void Start(Behaviour& owner, const std::string& name, Routine routine);
    void Stop(const Behaviour& owner, const std::string& name);
    void StopAll(const Behaviour& owner);
    bool IsRunning(const Behaviour& owner, const std::string& name) const;
    size_t count() const;

    /// The routine phase of a frame: resumes every routine whose wait is over (seconds, next frame,
    /// condition). Inline: most frames have no routine.
    void Tick() {
        if (!entries_.empty()) ResumeDue();
    }
    /// After rendering: resumes the routines waiting for the end of the frame.
    void TickEndOfFrame();
    /// Drops every routine (shutdown).
    void Clear();

private:
    struct Entry;
    void Resume(Entry& entry);
    void MarkStopped(Entry& entry);
    void SweepStopped();
    template <class Ready> void ResumeWhere(Ready ready);
    void ResumeDue();
    Clock& clock_;
    std::vector<std::unique_ptr<Entry>> entries_;
    int ticking_ = 0;
    bool sweepDue_ = false;      // an entry was marked stopped since the last sweep
    bool endOfFrameDue_ = false; // a routine may wait for the end of the frame
};

} // namespace engine
