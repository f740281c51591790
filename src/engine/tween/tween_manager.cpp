// SPDX-License-Identifier: MIT
// Tweens over game time: first tick captures the start, the last clamps to the end; callbacks may cancel
// or start tweens while the manager is updating.
#include "engine/core/guard.h"
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/logger.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

namespace {

// Frame times summed in float fall a hair short of round marks (ten frames of 0.1 s); a microsecond of
// slack lets them count as reached.
constexpr float kTimeSlack = 1e-6f;

// Exact at both ends (s = 0 gives a, s = 1 gives b), so the last tick lands on the end value.
float Lerp(float a, float b, float s) { return a * (1.0f - s) + b * s; }
Vec3 Lerp(Vec3 a, Vec3 b, float s) { return {Lerp(a.x, b.x, s), Lerp(a.y, b.y, s), Lerp(a.z, b.z, s)}; }

float Axis(Vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
void SetAxis(Vec3& v, int axis, float value) { (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value; }

Tintable* FirstTintable(SceneObject& object) {
    for (const auto& c : object.components())
        if (!c->isDestroyed())
            if (auto* t = dynamic_cast<Tintable*>(c.get())) return t;
    for (SceneObject* child : object.children())
        if (Tintable* t = FirstTintable(*child)) return t;
    return nullptr;
}

void SetAlphaInTree(SceneObject& object, float alpha) {
    for (const auto& c : object.components())
        if (!c->isDestroyed())
            if (auto* t = dynamic_cast<Tintable*>(c.get())) t->SetAlpha(alpha);
    for (SceneObject* child : object.children()) SetAlphaInTree(*child, alpha);
}

} // namespace

struct TweenManager::TweenState {
    enum class Kind {
        MOVE,
        MOVE_LOCAL,
        MOVE_LOCAL_AXIS,
        ROTATE_Z,
        ROTATE_AROUND_LOCAL,
        SCALE,
        ALPHA,
        VALUE,
        CALL,
    };
    uint64_t id = 0;
    Kind kind = Kind::VALUE;
    bool attached = false; // has a target object, and goes with it
    ObjectRef target;
    Ease ease = Ease::LINEAR;
    float duration = 0;
    float delay = 0;
    float elapsed = 0; // within the current leg
    // Legs still to play, the current one included; -1 for ever.
    int64_t legsLeft = 1;
    bool pingPong = false;
    bool backward = false; // on a return leg of a ping-pong
    bool started = false;  // the first tick has run
    bool dead = false;     // finished, cancelled or dropped: swept after the loop

    // Start and end: vectors for moves and scales, floats for angles, alpha and values.
    Vec3 fromV, toV;
    float from = 0, to = 0;
    int axis = 0;      // MoveLocalAxis
    Vec3 turnAxis;     // RotateAroundLocal
    float turned = 0;  // RotateAroundLocal: degrees applied so far in this leg
    TweenValueCallback onUpdate;
    TweenCallback onComplete;
};

namespace {

using Kind = TweenManager::TweenState::Kind;

float FinalProgress(const TweenManager::TweenState& t) {
    // Ping-pong plays an even number of legs and so comes home; everything else ends at the end value.
    return t.pingPong ? 0.0f : 1.0f;
}

void Capture(TweenManager::TweenState& t) {
    SceneObject* o = t.target.get();
    if (!o) return;
    Transform& tr = o->transform();
    switch (t.kind) {
    case Kind::MOVE: t.fromV = tr.position(); break;
    case Kind::MOVE_LOCAL: t.fromV = tr.localPosition(); break;
    case Kind::MOVE_LOCAL_AXIS: t.from = Axis(tr.localPosition(), t.axis); break;
    case Kind::ROTATE_Z: t.from = tr.localEulerZ(); break;
    case Kind::ROTATE_AROUND_LOCAL: t.turned = 0; break;
    case Kind::SCALE: t.fromV = tr.localScale(); break;
    case Kind::ALPHA: {
        // With nothing to tint there is nothing to fade; keep the tween's timing all the same.
        Tintable* first = FirstTintable(*o);
        t.from = first ? first->alpha() : t.to;
        break;
    }
    case Kind::VALUE:
    case Kind::CALL: break;
    }
}

void Apply(TweenManager::TweenState& t, float s) {
    if (t.kind == Kind::VALUE) {
        if (t.onUpdate) t.onUpdate(Lerp(t.from, t.to, s));
        return;
    }
    SceneObject* o = t.target.get();
    if (!o) return;
    Transform& tr = o->transform();
    switch (t.kind) {
    case Kind::MOVE: tr.SetPosition(Lerp(t.fromV, t.toV, s)); break;
    case Kind::MOVE_LOCAL: tr.SetLocalPosition(Lerp(t.fromV, t.toV, s)); break;
    case Kind::MOVE_LOCAL_AXIS: {
        Vec3 p = tr.localPosition();
        SetAxis(p, t.axis, Lerp(t.from, t.to, s));
        tr.SetLocalPosition(p);
        break;
    }
    case Kind::ROTATE_Z: tr.SetLocalEulerZ(Lerp(t.from, t.to, s)); break;
    case Kind::ROTATE_AROUND_LOCAL: {
        // Only the change since the last tick, so the turn composes with whatever rotation it started from.
        const float angle = t.to * s;
        tr.Rotate(t.turnAxis, angle - t.turned);
        t.turned = angle;
        break;
    }
    case Kind::SCALE: tr.SetLocalScale(Lerp(t.fromV, t.toV, s)); break;
    case Kind::ALPHA: SetAlphaInTree(*o, Lerp(t.from, t.to, s)); break;
    case Kind::VALUE:
    case Kind::CALL: break;
    }
}

bool Step(TweenManager::TweenState& t, float dt) {
    if (!t.started) {
        if (t.delay > 0) {
            t.delay -= dt;
            if (t.delay > kTimeSlack) return false;
        }
        // First tick: take the start from the object as it is now, and show it unadvanced.
        t.started = true;
        Capture(t);
        // Catches NaN as well as zero and negative lengths.
        if (!(t.duration > 0)) {
            Apply(t, FinalProgress(t));
            return true;
        }
        Apply(t, 0.0f);
        return false;
    }

    t.elapsed += dt;
    if (t.elapsed + kTimeSlack >= t.duration) {
        // One or more legs ended in this tick (more when dt spans several short legs).
        const double ended = std::max(1.0, std::floor(double(t.elapsed + kTimeSlack) / t.duration));
        if (t.legsLeft >= 0 && ended >= double(t.legsLeft)) {
            Apply(t, FinalProgress(t));
            return true;
        }
        const auto legs = int64_t(std::min(ended, 1e15));
        if (t.legsLeft > 0) t.legsLeft -= legs;
        t.elapsed = std::max(0.0f, float(double(t.elapsed) - ended * t.duration));
        if (t.pingPong && legs % 2 == 1) t.backward = !t.backward;
    }
    const float eased = Evaluate(t.ease, std::clamp(t.elapsed / t.duration, 0.0f, 1.0f));
    // A return leg eases from the end back to the start.
    Apply(t, t.backward ? 1.0f - eased : eased);
    return false;
}

} // namespace

// ---- TweenHandle ----

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto* t = manager_ ? manager_->Find(id_) : nullptr) t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto* t = manager_ ? manager_->Find(id_) : nullptr)
        if (!t->started) t->delay = seconds;
    return *this;
}

TweenHandle& TweenHandle::SetRepeat(int count) {
    if (auto* t = manager_ ? manager_->Find(id_) : nullptr) {
        t->pingPong = false;
        t->legsLeft = count < 0 ? -1 : std::max(count, 1);
    }
    return *this;
}

TweenHandle& TweenHandle::SetLoopPingPong(int cycles) {
    if (auto* t = manager_ ? manager_->Find(id_) : nullptr) {
        t->pingPong = cycles != 0;
        t->legsLeft = cycles < 0 ? -1 : cycles == 0 ? 1 : 2 * int64_t(cycles);
    }
    return *this;
}

TweenHandle& TweenHandle::SetOnComplete(TweenCallback fn) {
    if (auto* t = manager_ ? manager_->Find(id_) : nullptr) t->onComplete = std::move(fn);
    return *this;
}

bool TweenHandle::running() const { return manager_ && manager_->Find(id_) != nullptr; }

// ---- TweenManager ----

namespace {
// Spare tweens kept at most; a burst of more goes back to the heap.
constexpr size_t kSpareTweens = 256;
} // namespace

TweenManager::TweenManager() {
    tweens_.reserve(64);
    added_.reserve(16);
    // Made up front: a scene that runs more tweens at once than ever before still allocates nothing.
    spare_.reserve(kSpareTweens);
    for (int i = 0; i < 64; ++i) spare_.push_back(std::make_unique<TweenState>());
}

TweenManager::~TweenManager() = default;

TweenManager::TweenState* TweenManager::Find(uint64_t id) {
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (t->id == id) return t->dead ? nullptr : t.get();
    return nullptr;
}

TweenHandle TweenManager::Add(std::unique_ptr<TweenState> tween) {
    tween->id = nextId_++;
    const uint64_t id = tween->id;
    // Always through added_: the tween gets its first tick in the next Update, also when it was made
    // by a callback of the current one.
    added_.push_back(std::move(tween));
    return TweenHandle(this, id);
}

std::unique_ptr<TweenManager::TweenState> TweenManager::Make(int kind, SceneObject* target, float seconds) {
    std::unique_ptr<TweenState> t;
    if (spare_.empty()) {
        t = std::make_unique<TweenState>();
    } else {
        t = std::move(spare_.back());
        spare_.pop_back();
    }
    t->kind = Kind(kind);
    t->attached = target != nullptr;
    t->target = ObjectRef(target);
    t->duration = seconds;
    return t;
}

TweenHandle TweenManager::Move(SceneObject& object, Vec3 to, float seconds) {
    auto t = Make(int(Kind::MOVE), &object, seconds);
    t->toV = to;
    return Add(std::move(t));
}

TweenHandle TweenManager::MoveLocal(SceneObject& object, Vec3 to, float seconds) {
    auto t = Make(int(Kind::MOVE_LOCAL), &object, seconds);
    t->toV = to;
    return Add(std::move(t));
}

TweenHandle TweenManager::MoveLocalAxis(SceneObject& object, int axis, float to, float seconds) {
    if (axis < 0 || axis > 2) {
        Log::Error("Tween.MoveLocalAxis on '" + object.name() + "': axis " + std::to_string(axis) +
                   " is not 0, 1 or 2; ignored");
        return {};
    }
    auto t = Make(int(Kind::MOVE_LOCAL_AXIS), &object, seconds);
    t->axis = axis;
    t->to = to;
    return Add(std::move(t));
}

TweenHandle TweenManager::RotateZ(SceneObject& object, float toDegrees, float seconds) {
    auto t = Make(int(Kind::ROTATE_Z), &object, seconds);
    t->to = toDegrees;
    return Add(std::move(t));
}

TweenHandle TweenManager::RotateAroundLocal(SceneObject& object, Vec3 axis, float degrees, float seconds) {
    auto t = Make(int(Kind::ROTATE_AROUND_LOCAL), &object, seconds);
    t->turnAxis = axis;
    t->to = degrees;
    return Add(std::move(t));
}

TweenHandle TweenManager::Scale(SceneObject& object, Vec3 to, float seconds) {
    auto t = Make(int(Kind::SCALE), &object, seconds);
    t->toV = to;
    return Add(std::move(t));
}

TweenHandle TweenManager::Alpha(SceneObject& object, float to, float seconds) {
    auto t = Make(int(Kind::ALPHA), &object, seconds);
    t->to = to;
    return Add(std::move(t));
}

TweenHandle TweenManager::Value(SceneObject* owner, float from, float to, float seconds,
                                TweenValueCallback onUpdate) {
    auto t = Make(int(Kind::VALUE), owner, seconds);
    t->from = from;
    t->to = to;
    t->onUpdate = std::move(onUpdate);
    return Add(std::move(t));
}

TweenHandle TweenManager::DelayedCall(float seconds, TweenCallback fn) {
    // A zero-length tween behind a delay: its first tick is its last, and that runs the call.
    auto t = Make(int(Kind::CALL), nullptr, 0.0f);
    t->delay = seconds;
    t->onComplete = std::move(fn);
    return Add(std::move(t));
}

void TweenManager::Cancel(SceneObject& object) {
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (t->attached && t->target.get() == &object) t->dead = sweepDue_ = true;
    if (!updating_) Sweep();
}

void TweenManager::CancelAll() {
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list) t->dead = sweepDue_ = true;
    if (!updating_) Sweep();
}

void TweenManager::Cancel(uint64_t id) {
    if (TweenState* t = Find(id)) t->dead = sweepDue_ = true;
    if (!updating_) Sweep();
}

bool TweenManager::IsTweening(const SceneObject& object) const {
    for (const auto* list : {&tweens_, &added_})
        for (const auto& t : *list)
            if (!t->dead && t->attached && t->target.get() == &object) return true;
    return false;
}

size_t TweenManager::count() const {
    size_t n = 0;
    for (const auto* list : {&tweens_, &added_})
        for (const auto& t : *list) n += t->dead ? 0 : 1;
    return n;
}

void TweenManager::Sweep() {
    // Most frames finish and cancel nothing: then there is nothing to walk.
    if (!sweepDue_) return;
    sweepDue_ = false;
    for (auto* list : {&tweens_, &added_}) {
        size_t kept = 0;
        for (size_t i = 0; i < list->size(); ++i) {
            std::unique_ptr<TweenState>& t = (*list)[i];
            if (!t->dead) {
                if (kept != i) (*list)[kept] = std::move(t);
                ++kept;
                continue;
            }
            if (spare_.size() < kSpareTweens) {
                *t = TweenState{}; // lets go of the callbacks' captures now
                spare_.push_back(std::move(t));
            }
        }
        list->resize(kept);
    }
}

void TweenManager::Advance(float dt) {
    // A callback that pumps the tweens itself would re-enter the loop below (Update checks): one pass per
    // frame is enough.
    updating_ = true;
    for (auto& t : added_) tweens_.push_back(std::move(t));
    added_.clear();

    // Index loop: callbacks only append to added_, so tweens_ keeps its size and order meanwhile.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        TweenState& t = *tweens_[i];
        if (t.dead) continue;
        if (t.attached && !t.target) {
            t.dead = sweepDue_ = true; // the object is gone, and the tween with it
            continue;
        }
        Guarded(
            [&] {
                if (Step(t, dt)) {
                    t.dead = sweepDue_ = true; // before on-complete, so that it sees this tween as over
                    if (t.onComplete) t.onComplete();
                }
            },
            [&](std::string_view what) {
                t.dead = sweepDue_ = true;
                Log::Error("tween " + std::to_string(t.id) + ": callback threw: " + std::string(what));
            });
    }
    updating_ = false;
    Sweep();
}

// ---- Tween facade ----

namespace {
TweenManager& Tweens() { return Engine::Current().tweens(); }
} // namespace

TweenHandle Tween::Move(SceneObject& object, Vec3 to, float seconds) {
    return Tweens().Move(object, to, seconds);
}
TweenHandle Tween::MoveLocal(SceneObject& object, Vec3 to, float seconds) {
    return Tweens().MoveLocal(object, to, seconds);
}
TweenHandle Tween::MoveLocalAxis(SceneObject& object, int axis, float to, float seconds) {
    return Tweens().MoveLocalAxis(object, axis, to, seconds);
}
TweenHandle Tween::RotateZ(SceneObject& object, float toDegrees, float seconds) {
    return Tweens().RotateZ(object, toDegrees, seconds);
}
TweenHandle Tween::RotateAroundLocal(SceneObject& object, Vec3 axis, float degrees, float seconds) {
    return Tweens().RotateAroundLocal(object, axis, degrees, seconds);
}
TweenHandle Tween::Scale(SceneObject& object, Vec3 to, float seconds) {
    return Tweens().Scale(object, to, seconds);
}
TweenHandle Tween::Alpha(SceneObject& object, float to, float seconds) {
    return Tweens().Alpha(object, to, seconds);
}
TweenHandle Tween::Value(SceneObject* owner, float from, float to, float seconds, TweenValueCallback onUpdate) {
    return Tweens().Value(owner, from, to, seconds, std::move(onUpdate));
}
TweenHandle Tween::DelayedCall(float seconds, TweenCallback fn) {
    return Tweens().DelayedCall(seconds, std::move(fn));
}
void Tween::Cancel(SceneObject& object) { Tweens().Cancel(object); }
bool Tween::IsTweening(const SceneObject& object) { return Tweens().IsTweening(object); }

} // namespace engine
