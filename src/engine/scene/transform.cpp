// SPDX-License-Identifier: MIT
#include "engine/scene/transform.h"

#include "engine/scene/scene_object.h"

namespace engine {

Transform* Transform::parent() const {
    SceneObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = local;
    for (const Transform* t = this; t; t = t->parent())
        p = t->localRotation_ * Scale(t->localScale_, p) + t->localPosition_;
    return p;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    Quat q = localRotation_;
    for (const Transform* t = parent(); t; t = t->parent()) q = t->localRotation_ * q;
    return q;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* t = parent(); t; t = t->parent()) s = Scale(t->localScale_, s);
    return s;
}

static float SafeDiv(float a, float b) { return b == 0 ? 0 : a / b; }

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Vec3 rel = rotation().Conjugate() * (world - position());
    const Vec3 s = lossyScale();
    return {SafeDiv(rel.x, s.x), SafeDiv(rel.y, s.y), SafeDiv(rel.z, s.z)};
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(Quat world) {
    const Transform* p = parent();
    localRotation_ = p ? (p->rotation().Conjugate() * world).Normalized() : world;
}

void Transform::Rotate(Vec3 axis, float degrees) {
    localRotation_ = (localRotation_ * Quat::AngleAxis(degrees, axis)).Normalized();
}

} // namespace engine
