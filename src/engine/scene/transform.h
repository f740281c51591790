// SPDX-License-Identifier: MIT
// Position, rotation and scale of a scene object, local to its parent; world values are derived.
#pragma once

#include "engine/core/math.h"

namespace engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}

    SceneObject& object() const { return *owner_; }
    Transform* parent() const;

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) { localRotation_ = q; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }

    /// World position, rotation and (lossy) scale, through the parent chain.
    Vec3 position() const;
    void SetPosition(Vec3 world);
    Quat rotation() const;
    void SetRotation(Quat world);
    Vec3 lossyScale() const;

    /// The z Euler angle of the local rotation in degrees, in [0, 360).
    float localEulerZ() const { return localRotation_.EulerZ(); }
    /// Sets the local rotation to a pure rotation of `degrees` about z.
    void SetLocalEulerZ(float degrees) { localRotation_ = Quat::FromEulerZ(degrees); }
    /// The z Euler angle of the world rotation in degrees, in [0, 360).
    float eulerZ() const { return rotation().EulerZ(); }

    /// Turns the object by `degrees` about `axis`, given in its own (local) frame.
    void Rotate(Vec3 axis, float degrees);

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

private:
    SceneObject* owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
};

} // namespace engine
