// SPDX-License-Identifier: MIT
// A plain value passed to or returned from the Java bridge.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

#include "platform/java/java_object.h"

namespace engine {

/// One Java value: nothing (void or null), boolean, int, long, double, String, or an object reference.
/// The C++ type picks the Java type: int32_t is an int, int64_t a long.
class JavaValue {
public:
    using Storage = std::variant<std::monostate, bool, int32_t, int64_t, double, std::string, JavaObject>;

    JavaValue() = default;
    // Only a real bool becomes a boolean: pointers must not slip in through the bool conversion.
    template <class B, std::enable_if_t<std::is_same_v<B, bool>, int> = 0> JavaValue(B b) : value_(b) {}
    JavaValue(int32_t i) : value_(i) {}
    JavaValue(int64_t l) : value_(l) {}
    JavaValue(double d) : value_(d) {}
    JavaValue(std::string s) : value_(std::move(s)) {}
    JavaValue(const char* s) : value_(std::string(s ? s : "")) {}
    JavaValue(JavaObject o) : value_(std::move(o)) {}

    const Storage& storage() const { return value_; }
    template <class T> bool is() const { return std::holds_alternative<T>(value_); }
    template <class T> const T* getIf() const { return std::get_if<T>(&value_); }
    /// Nothing, or a null object.
    bool isNull() const;
    /// The object, or null when this holds anything else.
    JavaObject object() const;

private:
    Storage value_;
};

} // namespace engine
