// SPDX-License-Identifier: MIT
#include "platform/java/java_object.h"

namespace engine {

JavaObject::JavaObject(uint64_t id, std::string className, bool isClass, std::function<void(uint64_t)> release)
    : ref_(std::make_shared<const Ref>(id, std::move(className), isClass, std::move(release))) {}

const std::string& JavaObject::className() const {
    static const std::string kNull;
    return ref_ ? ref_->className : kNull;
}

JavaObject::Ref::~Ref() {
    // A release that fails has nowhere to report to; the reference is gone either way.
    try {
        if (release) release(id);
    } catch (...) {
    }
}

} // namespace engine
