// SPDX-License-Identifier: MIT
// A content document from assets/content: JSON with lookups that name the document and the field when
// something is missing or of the wrong kind.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace content {

/// What went wrong in which document and field.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ContentDoc {
public:
    /// Loads assets/content/<name>.json through the resource store; throws ContentError when missing or
    /// malformed.
    static ContentDoc Load(const std::string& name);
    /// `prefix` is where `root` lies in the document ("animators.2"), so lookups name the whole key path.
    ContentDoc(std::string name, nlohmann::json root, std::string prefix = "")
        : name_(std::move(name)), root_(std::move(root)), prefix_(std::move(prefix)) {}

    const nlohmann::json& root() const { return root_; }
    const std::string& name() const { return name_; }

    /// The value at a path of object keys ("can.mass"); throws ContentError naming it when absent.
    const nlohmann::json& At(const std::string& path) const;
    bool Has(const std::string& path) const;
    float Float(const std::string& path) const;
    float Float(const std::string& path, float fallback) const;
    int Int(const std::string& path) const;
    std::string String(const std::string& path) const;
    std::string String(const std::string& path, const std::string& fallback) const;
    engine::Vec2 Vec2(const std::string& path) const;
    engine::Vec3 Vec3(const std::string& path) const;
    engine::Color Color(const std::string& path) const;
    std::vector<engine::Vec3> Vec3List(const std::string& path) const;
    /// A list of texts; throws ContentError naming it when it is not one.
    std::vector<std::string> StringList(const std::string& path) const;

    /// Calls `observer` with the document's name and the whole key path of every lookup from now on
    /// (none: stop). For the tests that hold the builders' reads against the content check; not for
    /// builds on several threads at once.
    static void ObserveReads(std::function<void(const std::string& doc, const std::string& path)> observer);

    /// Reads a colour: "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1.
    static engine::Color ParseColor(const nlohmann::json& value, const std::string& where);
    static engine::Vec3 ParseVec3(const nlohmann::json& value, const std::string& where);

private:
    [[noreturn]] void Fail(const std::string& path, const std::string& what) const;
    const nlohmann::json* Find(const std::string& path) const;
    std::string Where(const std::string& path) const;
    std::string name_;
    nlohmann::json root_;
    std::string prefix_;
};

} // namespace content
