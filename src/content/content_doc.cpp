// SPDX-License-Identifier: MIT
#include "content/content_doc.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <sstream>

#include "engine/core/engine.h"

namespace content {

// Turns dotted key paths into typed values from one parsed JSON document. The typed getters go
// through At, and At through Find, so a missing key, a wrong kind and a number out of reach all
// end in a ContentError that names the document and the full path. The static parsers take a bare
// value and a ready-made place name, so they also serve callers that hold JSON but no ContentDoc.
// One observer, shared by all documents, hears of each lookup in Find.
ContentDoc ContentDoc::Load(const std::string& name) {
    auto text = engine::Engine::Current().resources().LoadText("content/" + name + ".json");
    if (!text) throw ContentError("content/" + name + ".json is missing");
    try {
        return ContentDoc(name, nlohmann::json::parse(*text));
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError("content/" + name + ".json is malformed: " + e.what());
    }
}

namespace {

std::function<void(const std::string&, const std::string&)>& Observer() {
    static std::function<void(const std::string&, const std::string&)> observer;
    return observer;
}

/// A number as the float the game keeps; one past a float's reach is a fault, not an infinity.
float FloatOf(const nlohmann::json& v, const std::string& where) {
    const double d = v.get<double>();
    // The test comes before the cast because converting a double outside float's range is
    // undefined behaviour; being negated, it stops a NaN as well.
    if (!(std::fabs(d) <= double(FLT_MAX))) throw ContentError(where + " holds a number beyond a float's reach");
    return float(d);
}

} // namespace

void ContentDoc::ObserveReads(std::function<void(const std::string& doc, const std::string& path)> observer) {
    Observer() = std::move(observer);
}

std::string ContentDoc::Where(const std::string& path) const {
    // With the prefix animators.2 in ui_motion, the path type reads as content/ui_motion.json:
    // 'animators.2.type'. CheckContent relies on messages beginning this way when it swaps in
    // another file's name.
    return "content/" + name_ + ".json: '" + (prefix_.empty() ? path : prefix_ + "." + path) + "'";
}

void ContentDoc::Fail(const std::string& path, const std::string& what) const {
    throw ContentError(Where(path) + " " + what);
}

const nlohmann::json* ContentDoc::Find(const std::string& path) const {
    // Told before the walk, so lookups of absent keys are heard too. A getter with a fallback is
    // heard twice when the key exists: once from Has, once from the read.
    if (Observer()) Observer()(name_, prefix_.empty() ? path : prefix_ + "." + path);
    const nlohmann::json* node = &root_;
    std::istringstream parts(path);
    std::string key;
    while (std::getline(parts, key, '.')) {
        // Only objects are entered, so a number in the path never indexes a list. An empty path
        // gives the root.
        if (!node->is_object()) return nullptr;
        auto it = node->find(key);
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    return node;
}

bool ContentDoc::Has(const std::string& path) const { return Find(path) != nullptr; }

// The reference points into this document's own JSON and lasts no longer than the document.
const nlohmann::json& ContentDoc::At(const std::string& path) const {
    const nlohmann::json* node = Find(path);
    if (!node) Fail(path, "is missing");
    return *node;
}

float ContentDoc::Float(const std::string& path) const {
    const auto& v = At(path);
    if (!v.is_number()) Fail(path, "must be a number");
    return FloatOf(v, Where(path));
}

// The fallback serves an absent key alone. A key that is there with the wrong kind, null included,
// still throws.
float ContentDoc::Float(const std::string& path, float fallback) const { return Has(path) ? Float(path) : fallback; }

int ContentDoc::Int(const std::string& path) const {
    const auto& v = At(path);
    if (!v.is_number_integer()) Fail(path, "must be a whole number");
    // Read as a double first: get<int> of a larger number wraps (2^32 reads as 0).
    const double d = v.get<double>();
    if (d < double(INT_MIN) || d > double(INT_MAX))
        Fail(path, "must be a whole number from " + std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX));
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
    // The size is tested first, since indexing a constant list past its end is undefined.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) Fail(path, "must be [x, y]");
    return {FloatOf(v[0], Where(path)), FloatOf(v[1], Where(path))};
}

engine::Vec3 ContentDoc::ParseVec3(const nlohmann::json& v, const std::string& where) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3)
        throw ContentError(where + " must be [x, y] or [x, y, z]");
    for (const auto& c : v)
        if (!c.is_number()) throw ContentError(where + " must hold numbers");
    // A left-out z becomes 0, so [3, 4] reads as (3, 4, 0).
    return {FloatOf(v[0], where), FloatOf(v[1], where), v.size() == 3 ? FloatOf(v[2], where) : 0.0f};
}

engine::Vec3 ContentDoc::Vec3(const std::string& path) const {
    return ParseVec3(At(path), Where(path));
}

std::vector<engine::Vec3> ContentDoc::Vec3List(const std::string& path) const {
    const auto& v = At(path);
    if (!v.is_array()) Fail(path, "must be a list");
    std::vector<engine::Vec3> out;
    for (size_t i = 0; i < v.size(); ++i)
        out.push_back(ParseVec3(v[i], Where(path + "." + std::to_string(i))));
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
        // Checking every digit first matters because stoi stops quietly at a bad one: "1g" would
        // read as 1.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            // "#ff8000" gives 1, 128 / 255 (about 0.502) and 0, with alpha 1 because the last pair
            // is left out.
            auto byte = [&](size_t i) { return float(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f; };
            return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        }
    } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        bool numbers = true;
        for (const auto& c : v) numbers &= c.is_number();
        if (numbers)
            return {FloatOf(v[0], where), FloatOf(v[1], where), FloatOf(v[2], where),
                    v.size() == 4 ? FloatOf(v[3], where) : 1.0f};
    }
    throw ContentError(where + " must be a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a])");
}

engine::Color ContentDoc::Color(const std::string& path) const {
    return ParseColor(At(path), Where(path));
}

} // namespace content
