// SPDX-License-Identifier: MIT
#include "engine/scene/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"

namespace engine {

const std::string& Component::name() const { return object_->name(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an object there is no manager to tell, so only the flag changes.
    if (object_) object_->scene().manager().Refresh(*this);
}

void Component::LayoutChanged() const {
    if (object_) object_->scene().manager().LayoutChanged();
}

void Component::FrameListsChanged() const {
    if (object_) object_->scene().manager().FrameListsChanged();
}

bool Component::isActiveAndEnabled() const {
    // live_ holds until OnDeactivate has run, so the destroyed flags are tested as well.
    return live_ && !destroyed_ && object_ && !object_->isDestroyed();
}

std::string Component::TypeName() const {
    // typeid of *this gives the most derived class, so a RigidBody2D demangles to
    // "engine::RigidBody2D" and is returned as "RigidBody2D".
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    // If demangling fails, the mangled name is used instead.
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Drop namespaces: log lines name the class as the game knows it.
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

} // namespace engine
