// SPDX-License-Identifier: MIT
// Base of everything that hangs on a scene object: engine components and game behaviours.
#pragma once

#include <string>

namespace engine {

class SceneObject;
class Transform;
class SceneManager;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *object_; }
    /// The object's transform (the object's own, so it never changes once attached).
    Transform& transform() const { return *transform_; }
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    /// Enables or disables the component; the enable/disable hooks follow when its object is active.
    void SetEnabled(bool enabled);
    /// Enabled, its object active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return destroyed_; }
    /// Whether this is a Behaviour (known from the moment it is attached).
    bool isBehaviour() const { return behaviour_; }

    template <class T> T* GetComponent() const;

    /// Type name for log lines (the demangled class name).
    std::string TypeName() const;

protected:
    // Engine-side lifecycle, driven by the scene model. Behaviour turns these into the game's hooks;
    // engine components (bodies, colliders, audio) use them to join and leave their systems.
    /// Once, the first time the object is active in the hierarchy (awake time).
    virtual void OnAttach() {}
    /// Became active and enabled (after OnAttach).
    virtual void OnActivate() {}
    /// Stopped being active and enabled.
    virtual void OnDeactivate() {}
    /// Just before the component is removed, once; only when OnAttach ran.
    virtual void OnDetach() {}
    /// A setting the UI layout reads changed: the frames cached from it are worked out anew.
    void LayoutChanged() const;
    /// What the frame's update lists hold changed (a behaviour slept or woke): they are rebuilt.
    void FrameListsChanged() const;

private:
    friend class SceneObject;
    friend class SceneManager;
    SceneObject* object_ = nullptr;
    Transform* transform_ = nullptr;
    bool behaviour_ = false; // a Behaviour: set once when attached, so the frame's loops need no cast
    bool enabled_ = true;
    bool attached_ = false; // OnAttach ran
    bool live_ = false;     // OnActivate ran without a matching OnDeactivate
    bool destroyed_ = false;
    bool pending_ = false;  // waiting for its construction scope to close
    bool detached_ = false; // OnDetach ran
};

} // namespace engine
