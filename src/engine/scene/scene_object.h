// SPDX-License-Identifier: MIT
// A scene object: name, tag, activation, transform, parent and children, and its components.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/scene/transform.h"

namespace engine {

class Scene;
class SceneManager;

class SceneObject {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    /// Active itself and every ancestor active.
    bool activeInHierarchy() const;
    /// Activates or deactivates; the enable/disable hooks of the subtree follow.
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    /// The topmost ancestor (this object when it has no parent).
    SceneObject& root();
    /// Re-parents; with `worldPositionStays` the world pose is kept, else the local one.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    /// First descendant (depth first) with this name, active or not.
    SceneObject* FindChild(const std::string& name);

    Scene& scene() const { return *scene_; }
    /// Flagged by Destroy; swept away at the end of the frame.
    bool isDestroyed() const { return destroyed_; }

    /// Adds a component. Outside a construction scope its awake and enable hooks run at once.
    template <class T, class... Args> T& AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    /// Searches this object and its descendants, depth first.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    ObjectRef ref() { return ObjectRef(this); }

private:
    friend class Scene;
    friend class SceneManager;
    friend class ObjectRef;
    Component& Attach(std::unique_ptr<Component> component);

    Scene* scene_;
    std::weak_ptr<SceneObject> self_; // set by the owning scene
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool destroyed_ = false;
    Transform transform_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// ---- templates ----

template <class T, class... Args> T& SceneObject::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
}

template <class T> T* SceneObject::GetComponent() const {
    for (const auto& c : components_)
        if (!c->isDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->isDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T> T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* child : children_)
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return object_->GetComponent<T>(); }

inline ObjectRef::ObjectRef(SceneObject* object) {
    if (object) {
        ref_ = object->self_;
        object_ = ref_.expired() ? nullptr : object;
    }
}
inline SceneObject* ObjectRef::get() const { return ref_.expired() ? nullptr : object_; }
template <class T> ComponentRef<T>::ComponentRef(T* component) {
    if (component) {
        object_ = ObjectRef(&component->object());
        component_ = component;
    }
}
template <class T> T* ComponentRef<T>::get() const {
    SceneObject* o = object_.get();
    if (!o || !component_) return nullptr;
    // The component may have been removed from a living object: only trust the pointer while the
    // object still holds it.
    const Component* wanted = component_;
    for (const auto& c : o->components())
        if (c.get() == wanted) return c->isDestroyed() ? nullptr : component_;
    return nullptr;
}

} // namespace engine
