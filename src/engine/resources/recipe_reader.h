// SPDX-License-Identifier: MIT
// Reads one object of an art or sound recipe, naming the recipe and the field in every error.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

/// A view of one JSON object inside a recipe. Every failure throws std::runtime_error with a message like
/// "sprite 'coin': shapes[2].radius: expected a number from 0 to 4096", so a broken asset can be found
/// from the log alone. The reader borrows the JSON: it must outlive the reader.
class RecipeReader {
public:
    /// `recipe` names the document ("sprite 'coin'"); `path` is where this object sits ("" at the root).
    RecipeReader(const nlohmann::json& object, std::string recipe, std::string path = "");

    /// Parses `text`; throws naming `recipe` if it is not JSON or its root is not an object.
    static nlohmann::json ParseDocument(std::string_view text, const std::string& recipe);

    bool Has(const char* key) const { return object_.contains(key); }

    /// A required number within [min, max].
    float Number(const char* key, float min, float max) const;
    /// An optional number within [min, max], or `fallback` when absent.
    float Number(const char* key, float min, float max, float fallback) const;
    /// A required whole number within [min, max].
    int Integer(const char* key, int min, int max) const;
    int Integer(const char* key, int min, int max, int fallback) const;
    /// A required string.
    std::string String(const char* key) const;
    /// One of `choices`, as its index; `fallback` (an index) when absent, or required when fallback < 0.
    int Choice(const char* key, std::initializer_list<const char*> choices, int fallback = -1) const;
    /// A required array of exactly `count` numbers each within [min, max] (count 0: any length).
    std::vector<float> Numbers(const char* key, size_t count, float min, float max) const;
    /// A required non-empty array of at most `maxCount` elements, as the raw JSON.
    const nlohmann::json& Array(const char* key, size_t maxCount) const;

    /// The raw value at `key`; throws when absent.
    const nlohmann::json& Value(const char* key) const;
    /// A reader for the object at `key` (throws when absent or not an object).
    RecipeReader Child(const char* key) const;
    /// A reader for element `index` of the array `json` found at `key` (throws when not an object).
    RecipeReader Element(const char* key, const nlohmann::json& json, size_t index) const;

    /// Rejects any key not listed: a misspelt field would otherwise be silently ignored.
    void RejectUnknown(std::initializer_list<const char*> known) const;

    /// Throws naming the recipe and `key` under this object's path.
    [[noreturn]] void Fail(const std::string& key, const std::string& what) const;
    /// The dotted path of `key` under this object, as errors print it.
    std::string FieldPath(const std::string& key) const;

private:
    const nlohmann::json& object_;
    std::string recipe_;
    std::string path_;
};

} // namespace engine
