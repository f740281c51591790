// SPDX-License-Identifier: MIT
// Position, rotation and scale of a scene object, local to its parent; world values are derived.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/affine2.h"
#include "engine/core/math.h"

namespace engine {

class SceneObject;

/// World values are worked out on first use after a change of this transform or of an ancestor, and
/// kept until the next such change: objects that did not move cost nothing to ask.
class Transform {
public:
    /// `children` is the owner's list of children (read by Changed, which passes a change down).
    Transform(SceneObject& owner, const std::vector<SceneObject*>& children) : owner_(&owner), children_(&children) {}

    SceneObject& object() const { return *owner_; }
    Transform* parent() const;

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        if (Same(localPosition_, p)) return;
        localPosition_ = p;
        Changed();
    }
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) {
        if (Same(localRotation_, q)) return;
        localRotation_ = q;
        Changed();
    }
    /// Sets the local position and rotation at once: one change, however many of the two differ.
    void SetLocalPose(Vec3 p, Quat q) {
        const bool same = Same(localPosition_, p) && Same(localRotation_, q);
        if (same) return;
        localPosition_ = p;
        localRotation_ = q;
        Changed();
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        if (Same(localScale_, s)) return;
        localScale_ = s;
        Changed();
    }

    /// World position, rotation and (lossy) scale, through the parent chain.
    Vec3 position() const;
    void SetPosition(Vec3 world);
    Quat rotation() const;
    void SetRotation(Quat world);
    Vec3 lossyScale() const;

    /// The z Euler angle of the local rotation in degrees, in [0, 360).
    float localEulerZ() const;
    /// Sets the local rotation to a pure rotation of `degrees` about z.
    void SetLocalEulerZ(float degrees) { SetLocalRotation(Quat::FromEulerZ(degrees)); }
    /// The z Euler angle of the world rotation in degrees, in [0, 360).
    float eulerZ() const;

    /// Turns the object by `degrees` about `axis`, given in its own (local) frame.
    void Rotate(Vec3 axis, float degrees);

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    /// The world pose as a 2D map: the images of the origin and of the unit x and y axes.
    Affine2 worldAffine() const;

    /// Grows whenever the world pose of this transform may have changed (it or an ancestor changed, or
    /// the object moved to another parent).
    uint64_t version() const { return version_; }
    /// The world pose of this transform and of its whole subtree must be derived anew. Inline: bodies
    /// and animations call it every frame, mostly on leaves.
    void Changed() {
        if (watchers_ > 0) ++watchedChanges_;
        valid_ = 0;
        ++version_;
        if (!children_->empty()) ChildrenChanged();
    }
    /// Marks this transform as one a system follows (counted: each Watch is matched by an Unwatch).
    void Watch() { ++watchers_; }
    void Unwatch() {
        if (watchers_ > 0) --watchers_;
    }
    /// Grows with every change of a watched transform on this thread (its own or through an ancestor):
    /// while it stands still, no watched transform moved.
    static uint64_t watchedChanges() { return watchedChanges_; }

private:
    void ChildrenChanged();
    /// Equal to the bit (-0 is not 0, and a NaN is the NaN it was): a set that changes nothing is no change.
    template <class T> static bool Same(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

    enum : uint8_t { POSITION = 1, ROTATION = 2, SCALE = 4, EULER = 8, LOCAL_EULER = 16, AFFINE = 32 };

    static thread_local inline uint64_t watchedChanges_ = 0;

    SceneObject* owner_;
    const std::vector<SceneObject*>* children_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    uint64_t version_ = 0;
    uint32_t watchers_ = 0;
    mutable uint8_t valid_ = 0; // which of the cached values below are current
    mutable float eulerZ_ = 0, localEulerZ_ = 0;
    mutable Vec3 position_{}, lossyScale_{};
    mutable Quat rotation_{};
    mutable Affine2 affine_{};
};

} // namespace engine
