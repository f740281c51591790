// SPDX-License-Identifier: MIT
// Tweens: values driven over game time, attached to an object (cancelled with it) or free (delayed
// calls, which belong to no object and which nothing cancels). They run after Update.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/easing.h"
#include "engine/math.h"
#include "engine/object_ref.h"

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

/// Refers to one tween; setters chain and are ignored once the tween has finished.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(TweenManager* manager, uint64_t id) : manager_(manager), id_(id) {}
    TweenHandle& SetEase(Ease ease);
    /// Waits this many game seconds before starting.
    TweenHandle& SetDelay(float seconds);
    /// Plays `count` times from the start (count < 0: for ever).
    TweenHandle& SetRepeat(int count);
    /// There and back `cycles` times (1 = two legs; < 0: for ever).
    TweenHandle& SetLoopPingPong(int cycles);
    TweenHandle& SetOnComplete(std::function<void()> fn);
    uint64_t id() const { return id_; }
    bool running() const;

private:
    TweenManager* manager_ = nullptr;
    uint64_t id_ = 0;
};

class TweenManager {
public:
    TweenManager();
    ~TweenManager();

    /// World position.
    TweenHandle Move(SceneObject& object, Vec3 to, float seconds);
    TweenHandle MoveLocal(SceneObject& object, Vec3 to, float seconds);
    /// One axis of the local position (0 = x, 1 = y, 2 = z).
    TweenHandle MoveLocalAxis(SceneObject& object, int axis, float to, float seconds);
    /// The local z angle from its current value (in [0, 360)) to `toDegrees`, which may lie outside it.
    TweenHandle RotateZ(SceneObject& object, float toDegrees, float seconds);
    /// Turns by `degrees` in total about `axis` of the object's own frame.
    TweenHandle RotateAroundLocal(SceneObject& object, Vec3 axis, float degrees, float seconds);
    TweenHandle Scale(SceneObject& object, Vec3 to, float seconds);
    /// Alpha of every Tintable on the object and its descendants.
    TweenHandle Alpha(SceneObject& object, float to, float seconds);
    /// A value from `from` to `to`, handed to `onUpdate` every tick; owned by `owner` when given.
    TweenHandle Value(SceneObject* owner, float from, float to, float seconds, std::function<void(float)> onUpdate);
    /// Calls `fn` once after `seconds` of game time.
    TweenHandle DelayedCall(float seconds, std::function<void()> fn);

    /// Cancels every tween attached to `object` (not delayed calls); their on-complete does not run.
    void Cancel(SceneObject& object);
    void Cancel(uint64_t id);
    bool IsTweening(const SceneObject& object) const;
    size_t count() const;

    /// Advances every tween by `dt` game seconds (the frame's tween phase).
    void Update(float dt);

    struct TweenState;

private:
    friend class TweenHandle;
    TweenState* Find(uint64_t id);
    TweenHandle Add(std::unique_ptr<TweenState> tween);
    std::vector<std::unique_ptr<TweenState>> tweens_, added_;
    uint64_t nextId_ = 1;
    bool updating_ = false;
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
    static TweenHandle Value(SceneObject* owner, float from, float to, float seconds,
                             std::function<void(float)> onUpdate);
    static TweenHandle DelayedCall(float seconds, std::function<void()> fn);
    static void Cancel(SceneObject& object);
    static bool IsTweening(const SceneObject& object);
};

} // namespace engine
