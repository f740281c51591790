// SPDX-License-Identifier: MIT
// Small helpers shared by the tests.
#pragma once

#include <string>

#include "engine/engine.h"

namespace testing_support {

/// An engine configuration that keeps the log off stderr and the preference store in memory.
inline engine::EngineConfig QuietConfig() {
    engine::EngineConfig c;
    c.logEcho = false;
    return c;
}

/// Whether the engine logged exactly this line at this level.
inline bool Logged(engine::Engine& e, engine::LogLevel level, const std::string& text) {
    for (const auto& entry : e.log().entries())
        if (entry.level == level && entry.text == text) return true;
    return false;
}

} // namespace testing_support
