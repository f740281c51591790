// SPDX-License-Identifier: MIT
#include "engine/scene/transform.h"

#include "engine/scene/scene_object.h"

namespace engine {

// Derives world values from local ones by walking up the owners' parent chain, and keeps each
// result behind its own bit in valid_. Changed clears those bits for the whole subtree, so a
// getter works its value out once and then returns the stored one. The world setters run the other
// way: they convert into the parent's frame and hand over to the local setters, which call
// Changed.
Transform* Transform::parent() const {
    SceneObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::ChildrenChanged() {
    for (SceneObject* child : *children_) child->transform().Changed();
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = local;
    // Each level scales, then rotates, then moves. With scale 2, no rotation and position (5, 0,
    // 0), the point (1, 0, 0) becomes (7, 0, 0) in the parent.
    for (const Transform* t = this; t; t = t->parent())
        p = t->localRotation_ * Scale(t->localScale_, p) + t->localPosition_;
    return p;
}

Vec3 Transform::position() const {
    if (!(valid_ & POSITION)) {
        const Transform* p = parent();
        // The local position is already in the parent's space, so the parent maps it, not this
        // transform.
        position_ = p ? p->TransformPoint(localPosition_) : localPosition_;
        valid_ |= POSITION;
    }
    return position_;
}

Quat Transform::rotation() const {
    if (!(valid_ & ROTATION)) {
        Quat q = localRotation_;
        for (const Transform* t = parent(); t; t = t->parent()) q = t->localRotation_ * q;
        rotation_ = q;
        valid_ |= ROTATION;
    }
    return rotation_;
}

Vec3 Transform::lossyScale() const {
    if (!(valid_ & SCALE)) {
        Vec3 s = localScale_;
        // Multiplies per axis and leaves rotations out, so skew from nested scales is not
        // represented.
        for (const Transform* t = parent(); t; t = t->parent()) s = Scale(t->localScale_, s);
        lossyScale_ = s;
        valid_ |= SCALE;
    }
    return lossyScale_;
}

float Transform::eulerZ() const {
    if (!(valid_ & EULER)) {
        eulerZ_ = rotation().EulerZ();
        valid_ |= EULER;
    }
    return eulerZ_;
}

float Transform::localEulerZ() const {
    if (!(valid_ & LOCAL_EULER)) {
        localEulerZ_ = localRotation_.EulerZ();
        valid_ |= LOCAL_EULER;
    }
    return localEulerZ_;
}

Affine2 Transform::worldAffine() const {
    if (!(valid_ & AFFINE)) {
        const Vec3 o = TransformPoint({0, 0, 0});
        const Vec3 x = TransformPoint({1, 0, 0}) - o;
        const Vec3 y = TransformPoint({0, 1, 0}) - o;
        affine_ = {x.x, x.y, y.x, y.y, o.x, o.y};
        valid_ |= AFFINE;
    }
    return affine_;
}

// An axis scaled to zero yields 0 instead of infinity or NaN.
static float SafeDiv(float a, float b) { return b == 0 ? 0 : a / b; }

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Vec3 rel = rotation().Conjugate() * (world - position());
    const Vec3 s = lossyScale();
    return {SafeDiv(rel.x, s.x), SafeDiv(rel.y, s.y), SafeDiv(rel.z, s.z)};
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quat world) {
    const Transform* p = parent();
    // Normalising keeps rounding errors from building up over repeated turns.
    SetLocalRotation(p ? (p->rotation().Conjugate() * world).Normalized() : world);
}

void Transform::Rotate(Vec3 axis, float degrees) {
    SetLocalRotation((localRotation_ * Quat::AngleAxis(degrees, axis)).Normalized());
}

} // namespace engine
