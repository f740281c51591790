// SPDX-License-Identifier: MIT
// Runs headless driver scripts in-process and hands back their output lines as JSON.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/headless_driver.h"

namespace e2e {

struct ScriptRun {
    int exit = -1;
    std::vector<nlohmann::json> lines;
    std::string out, err;
    /// The output lines that are state dumps (they carry a "frame").
    std::vector<nlohmann::json> dumps() const {
        std::vector<nlohmann::json> d;
        for (const auto& l : lines)
            if (l.is_object() && l.contains("frame")) d.push_back(l);
        return d;
    }
};

inline ScriptRun RunText(const std::string& script, app::HeadlessOptions options) {
    std::istringstream in(script);
    std::ostringstream out, err;
    ScriptRun r;
    r.exit = app::RunHeadless(options, in, out, err);
    r.out = out.str();
    r.err = err.str();
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) r.lines.push_back(nlohmann::json::parse(line));
    return r;
}

inline std::string ScriptText(const std::string& name) {
    std::ifstream in(std::string(TB_TESTS_DIR) + "/e2e/" + name);
    EXPECT_TRUE(in) << "missing script " << name;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// A data folder of its own per test, removed afterwards.
class DataDir {
public:
    DataDir() {
        char tmpl[] = "/tmp/tinbounce-e2e-XXXXXX";
        path_ = mkdtemp(tmpl);
    }
    ~DataDir() { std::filesystem::remove_all(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace e2e
