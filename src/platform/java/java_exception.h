// SPDX-License-Identifier: MIT
// A Java exception raised through the bridge.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

/// What a bridge call throws when the Java side raised: the Java exception class and its message.
class JavaException : public std::runtime_error {
public:
    JavaException(std::string javaClass, const std::string& message)
        : std::runtime_error(javaClass + ": " + message), javaClass_(std::move(javaClass)) {}

    /// For example "java.lang.IllegalArgumentException".
    const std::string& javaClass() const { return javaClass_; }

private:
    std::string javaClass_;
};

} // namespace engine
