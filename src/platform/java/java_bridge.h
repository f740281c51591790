// SPDX-License-Identifier: MIT
// The game's seam to Android's Java side: classes, objects, methods and static fields by name.
#pragma once

#include <string>
#include <vector>

#include "platform/java/java_exception.h"
#include "platform/java/java_object.h"
#include "platform/java/java_value.h"

namespace engine {

/// Reaches Java by name with plain values. Every call is synchronous on the main thread. A Java
/// exception, a class or member that does not exist, arguments that match no signature and calls on
/// null all throw JavaException; references taken before the throw are released as their JavaObject
/// copies go.
class JavaBridge {
public:
    /// The engine's player class, whose static "currentActivity" is the running activity.
    static constexpr const char* kPlayerClass = "org.tinbounce.engine.TinbouncePlayer";
    /// The reminder plugin's manager class, with the static methods "SetNotification" and
    /// "CancelNotification".
    static constexpr const char* kNotificationPluginClass = "org.tinbounce.notify.ReminderManager";

    virtual ~JavaBridge() = default;

    /// The class of that fully qualified name ("android.content.Intent").
    virtual JavaObject GetClass(const std::string& className) = 0;
    /// A new object of the class, through the constructor that takes `args`.
    virtual JavaObject NewObject(const std::string& className, const std::vector<JavaValue>& args = {}) = 0;
    /// Calls an instance method of `target`; a void method returns nothing.
    virtual JavaValue CallMethod(const JavaObject& target, const std::string& method,
                                 const std::vector<JavaValue>& args = {}) = 0;
    /// Calls a static method of the class `cls` (from GetClass).
    virtual JavaValue CallStatic(const JavaObject& cls, const std::string& method,
                                 const std::vector<JavaValue>& args = {}) = 0;
    /// Reads a static field of the class `cls`.
    virtual JavaValue GetStatic(const JavaObject& cls, const std::string& field) = 0;
};

} // namespace engine
