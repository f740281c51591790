// SPDX-License-Identifier: MIT
// Non-owning handles to scene objects and components: they read as gone once the scene has swept
// the object away at the end of the frame in which it was destroyed.
#pragma once

#include <memory>

namespace engine {

class SceneObject;

/// A handle to a scene object.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(SceneObject* object); // NOLINT: implicit, so fields can be assigned from pointers
    SceneObject* get() const;
    explicit operator bool() const { return get() != nullptr; }
    SceneObject* operator->() const { return get(); }
    SceneObject& operator*() const { return *get(); }
    bool operator==(const ObjectRef& o) const { return get() == o.get(); }

private:
    // The pointer is only handed out while the weak reference says the object lives: asking that
    // reads a count, where locking would write it twice.
    SceneObject* object_ = nullptr;
    std::weak_ptr<SceneObject> ref_;
};

/// A handle to a component of type T; gone when its object is gone or the component was removed.
template <class T> class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(T* component); // NOLINT: implicit, as ObjectRef
    T* get() const;
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

private:
    ObjectRef object_;
    T* component_ = nullptr;
};

} // namespace engine
