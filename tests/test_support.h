// SPDX-License-Identifier: MIT
// Small helpers shared by the tests.
#pragma once

#include <cctype>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"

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

/// Every recipe shipped in assets/<folder>: (name, text), in no particular order.
inline std::vector<std::pair<std::string, std::string>> ShippedRecipes(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TB_ASSETS_DIR) / folder)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        out.emplace_back(entry.path().stem().string(), text.str());
    }
    return out;
}

/// A parameterised case's name that CTest prints readably: letters and digits, words joined by '_'.
inline std::string CaseName(const std::string& text) {
    std::string name;
    bool gap = false;
    for (unsigned char c : text) {
        if (std::isalnum(c) && c < 128) {
            if (gap && !name.empty()) name += '_';
            name += static_cast<char>(c);
            gap = false;
        } else {
            gap = true;
        }
    }
    return name.empty() ? std::string("empty") : name;
}

/// One change in a table of changes that a cached result must follow, named for the failure message.
struct ChangeStep {
    const char* what;
    std::function<void()> change;
};

/// Makes each change in turn and runs a frame, then lets `check` compare the result with a fresh
/// computation, under the step's name.
inline void AfterEachChange(engine::Engine& engine, std::initializer_list<ChangeStep> steps,
                            const std::function<void(const char* what)>& check) {
    for (const ChangeStep& step : steps) {
        step.change();
        engine.Frame(1.0 / 60);
        check(step.what);
    }
}

} // namespace testing_support
