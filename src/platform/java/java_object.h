// SPDX-License-Identifier: MIT
// A reference to a Java object or class held through the Java bridge.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

/// A reference to a Java object (or class) that the bridge handed out. Copies share the reference; the
/// bridge is told to release it when the last copy goes, also when an error unwinds past it. A
/// default-constructed JavaObject is Java's null.
class JavaObject {
public:
    JavaObject() = default;
    /// Made by bridges only: `release` is called once with `id` when the last copy goes.
    JavaObject(uint64_t id, std::string className, bool isClass, std::function<void(uint64_t)> release);

    bool isNull() const { return !ref_; }
    explicit operator bool() const { return ref_ != nullptr; }
    /// The bridge's number for this reference; 0 for null.
    uint64_t id() const { return ref_ ? ref_->id : 0; }
    /// The Java class name of the object, or the class itself for a class reference.
    const std::string& className() const;
    /// Whether this refers to a class (from GetClass) rather than an instance.
    bool isClass() const { return ref_ && ref_->isClass; }

private:
    struct Ref {
        uint64_t id;
        std::string className;
        bool isClass;
        std::function<void(uint64_t)> release;
        Ref(uint64_t i, std::string c, bool k, std::function<void(uint64_t)> r)
            : id(i), className(std::move(c)), isClass(k), release(std::move(r)) {}
        ~Ref();
        Ref(const Ref&) = delete;
        Ref& operator=(const Ref&) = delete;
    };
    std::shared_ptr<const Ref> ref_;
};

} // namespace engine
