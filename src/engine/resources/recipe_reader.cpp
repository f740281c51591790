// SPDX-License-Identifier: MIT
// Field access for art and sound recipes with errors that say which recipe and which field.
#include "engine/resources/recipe_reader.h"

#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

// Turns fields of one JSON object into checked C++ values, throwing std::runtime_error when one
// doesn't fit. The typed getters fetch through Value, which throws on absence, then test the JSON
// type before converting and the range after; they report through Fail, which puts the recipe and
// the dotted path in front. Overloads with a fallback use it only for an absent key, so a present
// null or wrong type still throws. Child and Element build nested readers with a longer path, all
// pointing into the document from ParseDocument, which the caller must keep alive.
std::string FormatNumber(float v) {
    // Whole bounds print without a fraction, as the recipe author wrote them.
    if (std::floor(v) == v && std::fabs(v) < 1e9f)
        return std::to_string(static_cast<long long>(v));
    // std::to_string gives six decimals: 0.25 becomes "0.250000", which the loop trims to "0.25".
    std::string s = std::to_string(v);
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    return s;
}

std::string RangeText(float min, float max) {
    return "from " + FormatNumber(min) + " to " + FormatNumber(max);
}

} // namespace

RecipeReader::RecipeReader(const nlohmann::json& object, std::string recipe, std::string path)
    : object_(object), recipe_(std::move(recipe)), path_(std::move(path)) {
    // Checked once here so the other methods can look up and iterate keys freely. The message uses
    // the members because the parameters have been moved from.
    if (!object_.is_object()) {
        throw std::runtime_error(recipe_ + ": " + (path_.empty() ? "the recipe" : path_) +
                                 ": expected an object");
    }
}

nlohmann::json RecipeReader::ParseDocument(std::string_view text, const std::string& recipe) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The library's message carries the byte offset of the fault.
        throw std::runtime_error(recipe + ": not valid JSON (" + e.what() + ")");
    }
    // A lone number or an array is valid JSON too, so parsing alone doesn't prove the root is an
    // object.
    if (!doc.is_object())
        throw std::runtime_error(recipe + ": expected a JSON object at the top");
    return doc;
}

std::string RecipeReader::FieldPath(const std::string& key) const {
    // With path "shapes[2]", key "radius" gives "shapes[2].radius"; at the root it stays "radius".
    return path_.empty() ? key : path_ + "." + key;
}

void RecipeReader::Fail(const std::string& key, const std::string& what) const {
    throw std::runtime_error(recipe_ + ": " + FieldPath(key) + ": " + what);
}

const nlohmann::json& RecipeReader::Value(const char* key) const {
    auto it = object_.find(key);
    // Fail never returns, so the end iterator is not dereferenced below.
    if (it == object_.end())
        Fail(key, "missing");
    return *it;
}

float RecipeReader::Number(const char* key, float min, float max) const {
    const nlohmann::json& v = Value(key);
    if (!v.is_number())
        Fail(key, "expected a number " + RangeText(min, max));
    // Compared as float, so a bound written as 0.001 in the recipe passes a limit of 0.001f.
    const float f = float(v.get<double>());
    // NaN would pass both comparisons, hence the separate finite test.
    if (!std::isfinite(f) || f < min || f > max)
        Fail(key, "expected a number " + RangeText(min, max));
    return f;
}

float RecipeReader::Number(const char* key, float min, float max, float fallback) const {
    // The fallback itself is not range-checked.
    return Has(key) ? Number(key, min, max) : fallback;
}

int RecipeReader::Integer(const char* key, int min, int max) const {
    const nlohmann::json& v = Value(key);
    const std::string want = "expected a whole number " + RangeText(float(min), float(max));
    if (!v.is_number())
        Fail(key, want);
    const double d = v.get<double>();
    // 3.0 counts as whole, 3.5 doesn't. A double holds every 32-bit int exactly, and checking the
    // range first keeps the cast below defined.
    if (!std::isfinite(d) || std::floor(d) != d || d < min || d > max)
        Fail(key, want);
    return int(d);
}

int RecipeReader::Integer(const char* key, int min, int max, int fallback) const {
    return Has(key) ? Integer(key, min, max) : fallback;
}

std::string RecipeReader::String(const char* key) const {
    const nlohmann::json& v = Value(key);
    if (!v.is_string())
        Fail(key, "expected a string");
    return v.get<std::string>();
}

int RecipeReader::Choice(const char* key, std::initializer_list<const char*> choices, int fallback) const {
    // With a negative fallback an absent key goes on to Value, which throws "missing".
    if (!Has(key) && fallback >= 0)
        return fallback;
    const nlohmann::json& v = Value(key);
    std::string list;
    for (const char* c : choices)
        list += std::string(list.empty() ? "" : ", ") + "\"" + c + "\"";
    if (v.is_string()) {
        // The result is the position in `choices`, so reordering a caller's list changes what its
        // indices mean.
        int i = 0;
        for (const char* c : choices) {
            if (v.get<std::string>() == c)
                return i;
            ++i;
        }
    }
    Fail(key, "expected one of " + list);
}

std::vector<float> RecipeReader::Numbers(const char* key, size_t count, float min, float max) const {
    const nlohmann::json& v = Value(key);
    const std::string want =
        (count ? "expected " + std::to_string(count) + " numbers " : "expected numbers ") +
        RangeText(min, max);
    // A count of 0 lifts the length check, but an empty array is still refused.
    if (!v.is_array() || (count && v.size() != count) || v.empty())
        Fail(key, want);
    std::vector<float> out;
    for (const auto& e : v) {
        if (!e.is_number())
            Fail(key, want);
        const float f = float(e.get<double>());
        if (!std::isfinite(f) || f < min || f > max)
            Fail(key, want);
        out.push_back(f);
    }
    return out;
}

const nlohmann::json& RecipeReader::Array(const char* key, size_t maxCount) const {
    const nlohmann::json& v = Value(key);
    if (!v.is_array() || v.empty() || v.size() > maxCount)
        Fail(key, "expected a list of 1 to " + std::to_string(maxCount) + " entries");
    return v;
}

RecipeReader RecipeReader::Child(const char* key) const {
    const nlohmann::json& v = Value(key);
    if (!v.is_object())
        Fail(key, "expected an object");
    // The child refers to the document, not to this reader, so it may outlive this one.
    return RecipeReader(v, recipe_, FieldPath(key));
}

RecipeReader RecipeReader::Element(const char* key, const nlohmann::json& json, size_t index) const {
    // `json` is the entry itself; `index` serves only the path, as in "shapes[2]".
    const std::string path = FieldPath(key) + "[" + std::to_string(index) + "]";
    if (!json.is_object())
        throw std::runtime_error(recipe_ + ": " + path + ": expected an object");
    return RecipeReader(json, recipe_, path);
}

// Covers this object's own keys only; nested objects need their own call.
void RecipeReader::RejectUnknown(std::initializer_list<const char*> known) const {
    for (auto it = object_.begin(); it != object_.end(); ++it) {
        bool ok = false;
        for (const char* k : known)
            ok |= it.key() == k;
        if (!ok)
            Fail(it.key(), "unknown field");
    }
}

} // namespace engine
