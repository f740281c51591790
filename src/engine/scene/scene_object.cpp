// SPDX-License-Identifier: MIT
#include "engine/scene/scene_object.h"

#include <algorithm>
#include <cassert>

#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace engine {

// Keeps the object tree and its activation consistent. Parent and child links change together, and
// a change that flips whether an object is active in the hierarchy is passed to the manager, which
// runs the hooks. Objects own their components, but refer to parent and children by plain
// pointers.
SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this, children_) {}

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool before = activeInHierarchy();
    activeSelf_ = active;
    // Under an inactive parent the result is false both before and after, so no hooks run.
    if (before != activeInHierarchy()) scene_->manager().RefreshSubtree(*this);
}

SceneObject& SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Refuses a cycle, which would make every walk up the parents endless.
    for (SceneObject* p = parent; p; p = p->parent_) {
        assert(p != this && "an object cannot become its own descendant");
        if (p == this) return;
    }
    const bool before = activeInHierarchy();
    // The world pose depends on the parent, so it is read before the links change.
    const Vec3 worldPos = transform_.position();
    const Quat worldRot = transform_.rotation();
    const Vec3 worldScale = transform_.lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    transform_.Changed();
    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
        // World scale 6 under a parent scale of 2 gives local 3; an axis where the parent has 0
        // takes the world value undivided.
        const Vec3 ps = parent_ ? parent_->transform_.lossyScale() : Vec3{1, 1, 1};
        transform_.SetLocalScale({ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                                  ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                                  ps.z != 0 ? worldScale.z / ps.z : worldScale.z});
    }
    if (parent_ && &parent_->scene() != scene_) scene_->manager().MoveToSceneOf(*this, *parent_);
    // Comes after the scene move, so hooks already see the new parent and scene.
    if (before != activeInHierarchy()) scene_->manager().RefreshSubtree(*this);
}

SceneObject* SceneObject::FindChild(const std::string& name) {
    for (SceneObject* child : children_) {
        if (child->name_ == name) return child;
        if (SceneObject* found = child->FindChild(name)) return found;
    }
    return nullptr;
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // Set before OnAttached, which may run Awake immediately.
    c.object_ = this;
    c.transform_ = &transform_;
    components_.push_back(std::move(component));
    scene_->manager().OnAttached(c);
    return c;
}

} // namespace engine
