// SPDX-License-Identifier: MIT
#include "content/content_doc.h"

#include <sstream>

#include "engine/core/engine.h"

namespace content {

ContentDoc ContentDoc::Load(const std::string& name) {
    auto text = engine::Engine::Current().resources().LoadText("content/" + name + ".json");
    if (!text) throw ContentError("content/" + name + ".json is missing");
    try {
        return ContentDoc(name, nlohmann::json::parse(*text));
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError("content/" + name + ".json is malformed: " + e.what());
    }
}

void ContentDoc::Fail(const std::string& path, const std::string& what) const {
    throw ContentError("content/" + name_ + ".json: '" + path + "' " + what);
}

const nlohmann::json* ContentDoc::Find(const std::string& path) const {
    const nlohmann::json* node = &root_;
    std::istringstream parts(path);
    std::string key;
    while (std::getline(parts, key, '.')) {
        if (!node->is_object()) return nullptr;
        auto it = node->find(key);
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    return node;
}

bool ContentDoc::Has(const std::string& path) const { return Find(path) != nullptr; }

const nlohmann::json& ContentDoc::At(const std::string& path) const {
    const nlohmann::json* node = Find(path);
    if (!node) Fail(path, "is missing");
    return *node;
}

float ContentDoc::Float(const std::string& path) const {
    const auto& v = At(path);
    if (!v.is_number()) Fail(path, "must be a number");
    return v.get<float>();
}

float ContentDoc::Float(const std::string& path, float fallback) const { return Has(path) ? Float(path) : fallback; }

int ContentDoc::Int(const std::string& path) const {
    const auto& v = At(path);
    if (!v.is_number_integer()) Fail(path, "must be a whole number");
    return v.get<int>();
}

std::string ContentDoc::String(const std::string& path) const {
    const auto& v = At(path);
    if (!v.is_string()) Fail(path, "must be a string");
    return v.get<std::string>();
}

std::string ContentDoc::String(const std::string& path, const std::string& fallback) const {
    return Has(path) ? String(path) : fallback;
}

engine::Vec2 ContentDoc::Vec2(const std::string& path) const {
    const auto& v = At(path);
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) Fail(path, "must be [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
}

engine::Vec3 ContentDoc::ParseVec3(const nlohmann::json& v, const std::string& where) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3)
        throw ContentError(where + " must be [x, y] or [x, y, z]");
    for (const auto& c : v)
        if (!c.is_number()) throw ContentError(where + " must hold numbers");
    return {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : 0.0f};
}

engine::Vec3 ContentDoc::Vec3(const std::string& path) const {
    return ParseVec3(At(path), "content/" + name_ + ".json: '" + path + "'");
}

std::vector<engine::Vec3> ContentDoc::Vec3List(const std::string& path) const {
    const auto& v = At(path);
    if (!v.is_array()) Fail(path, "must be a list");
    std::vector<engine::Vec3> out;
    for (size_t i = 0; i < v.size(); ++i)
        out.push_back(ParseVec3(v[i], "content/" + name_ + ".json: '" + path + "[" + std::to_string(i) + "]'"));
    return out;
}

std::vector<std::string> ContentDoc::StringList(const std::string& path) const {
    const auto& v = At(path);
    if (!v.is_array()) Fail(path, "must be a list");
    std::vector<std::string> out;
    for (const auto& s : v) {
        if (!s.is_string()) Fail(path, "must hold texts");
        out.push_back(s.get<std::string>());
    }
    return out;
}

engine::Color ContentDoc::ParseColor(const nlohmann::json& v, const std::string& where) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            auto byte = [&](size_t i) { return float(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f; };
            return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        }
    } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        bool numbers = true;
        for (const auto& c : v) numbers &= c.is_number();
        if (numbers) return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
    }
    throw ContentError(where + " must be a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a])");
}

engine::Color ContentDoc::Color(const std::string& path) const {
    return ParseColor(At(path), "content/" + name_ + ".json: '" + path + "'");
}

} // namespace content
