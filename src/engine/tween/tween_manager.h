// SPDX-License-Identifier: MIT
// Tweens: values driven over game time, attached to an object (cancelled with it) or free (delayed
// calls, which belong to no object and which nothing cancels). They run after Update.
//
// Timing: a tween's first tick (the first Update after it was made, or the one in which its delay runs
// out) reads its start value from the object as it is then and applies it unadvanced; later ticks
// advance by their dt. The last tick lands exactly on the end value, then on-complete runs once. A
// length <= 0 finishes on its first tick.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/inline_function.h"
#include "engine/tween/easing.h"
#include "engine/core/math.h"
#include "engine/scene/object_ref.h"

namespace engine {

class SceneObject;
class TweenManager;

/// Something whose alpha a tween can drive (sprites, UI texts and images, canvas groups).
class Tintable {
public:
    virtual ~Tintable() = default;
    virtual float alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

/// What a tween calls: its captures live inside it (up to 64 bytes), so making one costs no allocation.
using TweenCallback = InlineFunction<void()>;
using TweenValueCallback = InlineFunction<void(float)>;

/// Refers to one tween; setters chain and are ignored once the tween has finished or been cancelled.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(TweenManager* manager, uint64_t id) : manager_(manager), id_(id) {}
    /// The curve of every leg (linear unless set).
    TweenHandle& SetEase(Ease ease);
    /// Waits this many game seconds before the first tick; ignored once the tween has started.
    TweenHandle& SetDelay(float seconds);
    /// Plays `count` times, each time from the captured start (count < 0: for ever; 0 plays once).
    TweenHandle& SetRepeat(int count);
    /// There and back `cycles` times, each leg the full length, ending at the start value (1 = two legs;
    /// < 0: for ever; 0 plays once). Replaces a repeat count, as SetRepeat replaces this.
    TweenHandle& SetLoopPingPong(int cycles);
    /// Runs once after the last leg; not when the tween is cancelled or its object is gone.
    TweenHandle& SetOnComplete(TweenCallback fn);
    /// 0 for a handle to no tween (a call that was refused).
    uint64_t id() const { return id_; }
    /// Still to run (waiting for its first tick included).
    bool running() const;

private:
    TweenManager* manager_ = nullptr;
    uint64_t id_ = 0;
};

/// Owned by the Engine. Callbacks may start and cancel tweens while Update runs: new ones get their first
/// tick in the next Update, cancelled ones stop at once and are dropped after the pass. A tween whose
/// object is gone is dropped silently; one whose callback throws is logged at error level and dropped.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();

    /// World position.
    TweenHandle Move(SceneObject& object, Vec3 to, float seconds);
    TweenHandle MoveLocal(SceneObject& object, Vec3 to, float seconds);
    /// One axis of the local position (0 = x, 1 = y, 2 = z); any other axis is logged and refused.
    TweenHandle MoveLocalAxis(SceneObject& object, int axis, float to, float seconds);
    /// The local z angle from its current value (in [0, 360)) to `toDegrees`, which may lie outside it.
    TweenHandle RotateZ(SceneObject& object, float toDegrees, float seconds);
    /// Turns by `degrees` in total about the unit `axis` of the object's own frame, on top of whatever
    /// rotation it has (each tick applies the turn since the previous one).
    TweenHandle RotateAroundLocal(SceneObject& object, Vec3 axis, float degrees, float seconds);
    TweenHandle Scale(SceneObject& object, Vec3 to, float seconds);
    /// Alpha of every Tintable component on the object and its descendants, from the first one's alpha.
    TweenHandle Alpha(SceneObject& object, float to, float seconds);
    /// A value from `from` to `to`, handed to `onUpdate` every tick; attached to `owner` when given, else
    /// only Cancel(id) stops it.
    TweenHandle Value(SceneObject* owner, float from, float to, float seconds, TweenValueCallback onUpdate);
    /// Calls `fn` once, in the Update in which `seconds` of game time have passed; only Cancel(id)
    /// stops it.
    TweenHandle DelayedCall(float seconds, TweenCallback fn);

    /// Cancels every tween attached to `object` (not delayed calls); their on-complete does not run.
    void Cancel(SceneObject& object);
    void Cancel(uint64_t id);
    /// Cancels every tween and delayed call (tools that replay many tries in one engine).
    void CancelAll();
    /// Whether a tween attached to `object` is still to run.
    bool IsTweening(const SceneObject& object) const;
    /// Tweens still to run, delayed calls included.
    size_t count() const;

    /// Advances every tween by `dt` game seconds (the frame's tween phase). A call from inside a
    /// tween callback does nothing. Inline: most frames have no tween.
    void Update(float dt) {
        if (!updating_ && !(tweens_.empty() && added_.empty())) Advance(dt);
    }

    /// Defined in the source; public so that its helpers there can name it.
    struct TweenState;

private:
    friend class TweenHandle;
    TweenState* Find(uint64_t id);
    /// A tween made fresh, from a spare one when there is one.
    std::unique_ptr<TweenState> Make(int kind, SceneObject* target, float seconds);
    TweenHandle Add(std::unique_ptr<TweenState> tween);
    void Advance(float dt);
    /// Drops finished and cancelled tweens; never while Update is iterating.
    void Sweep();
    std::vector<std::unique_ptr<TweenState>> tweens_, added_;
    // Swept tweens, kept for the next ones: a frame that starts a tween allocates nothing.
    std::vector<std::unique_ptr<TweenState>> spare_;
    uint64_t nextId_ = 1;
    bool updating_ = false;
    bool sweepDue_ = false; // a tween was marked dead since the last sweep
};

/// Facade over the current engine's tweens.
struct Tween {
    static TweenHandle Move(SceneObject& object, Vec3 to, float seconds);
    static TweenHandle MoveLocal(SceneObject& object, Vec3 to, float seconds);
    static TweenHandle MoveLocalAxis(SceneObject& object, int axis, float to, float seconds);
    static TweenHandle RotateZ(SceneObject& object, float toDegrees, float seconds);
    static TweenHandle RotateAroundLocal(SceneObject& object, Vec3 axis, float degrees, float seconds);
    static TweenHandle Scale(SceneObject& object, Vec3 to, float seconds);
    static TweenHandle Alpha(SceneObject& object, float to, float seconds);
    static TweenHandle Value(SceneObject* owner, float from, float to, float seconds, TweenValueCallback onUpdate);
    static TweenHandle DelayedCall(float seconds, TweenCallback fn);
    static void Cancel(SceneObject& object);
    static bool IsTweening(const SceneObject& object);
};

} // namespace engine
