// SPDX-License-Identifier: MIT
#include "platform/java/java_value.h"

namespace engine {

// A value built from a null const char* holds "", so it is not null here.
bool JavaValue::isNull() const {
    if (is<std::monostate>()) return true;
    const JavaObject* o = getIf<JavaObject>();
    return o && o->isNull();
}

// The returned copy shares the reference, keeping it from being released.
JavaObject JavaValue::object() const {
    const JavaObject* o = getIf<JavaObject>();
    return o ? *o : JavaObject();
}

} // namespace engine
