// SPDX-License-Identifier: MIT
#include "content/content_check.h"

#include <cmath>
#include <sstream>

#include "content/content_doc.h"
#include "content/content_rules.h"
#include "engine/core/engine.h"
#include "engine/resources/resource_store.h"

namespace content {

namespace {

using rules::Fail;
using rules::Kind;
using rules::Rule;

// Holds a set of parsed JSON documents against the rule table: each rule's path is opened out by
// its braces, split at the dots and walked down the JSON, and each value it reaches is tested for
// kind and range. Only when the rules have passed do the checks that compare keys or documents
// run. A fault from either stage ends the work and leaves as a ContentError naming the file.
// Loading wraps this: it reads and parses the documents, checks them together and registers their
// texts last. The same path expansion also answers whether a key is covered by a rule.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> out;
    std::istringstream parts(path);
    for (std::string part; std::getline(parts, part, '.');) out.push_back(part);
    return out;
}

/// "a.{b,c}.d" as "a.b.d" and "a.c.d".
std::vector<std::string> Expand(const std::string& path) {
    const size_t open = path.find('{');
    if (open == std::string::npos) return {path};
    const size_t close = path.find('}', open);
    std::vector<std::string> out;
    std::istringstream words(path.substr(open + 1, close - open - 1));
    // The part after the brace is expanded in turn, so groups multiply: "{a,b}.{c,d}" gives a.c,
    // a.d, b.c and b.d. Every brace must be closed, and groups do not nest.
    for (std::string word; std::getline(words, word, ',');)
        for (const std::string& rest : Expand(path.substr(close + 1)))
            out.push_back(path.substr(0, open) + word + rest);
    return out;
}

std::string Number(double v) {
    std::ostringstream out;
    // The default six digits would print 2147483647 as 2.14748e+09; fifteen keep it whole and
    // still print 0.1 as 0.1.
    out.precision(15);
    out << v;
    return out.str();
}

std::string Range(const Rule& r) { return "from " + Number(r.lo) + " to " + Number(r.hi); }

void CheckNumber(const std::string& doc, const std::string& path, const nlohmann::json& v, const Rule& r,
                 bool whole) {
    // The kind is tested before the value is taken, because get<double> throws the JSON library's
    // own error on a text or null. A whole number must be written as one: 3.0 parses as a float
    // and is refused.
    if (whole ? !v.is_number_integer() : !v.is_number())
        Fail(doc, path, whole ? "must be a whole number" : "must be a number");
    const double d = v.get<double>();
    // Written as a negated test so that a NaN, which fails both comparisons, is refused too.
    if (!(d >= r.lo && d <= r.hi)) Fail(doc, path, "must be " + Range(r));
}

void CheckNumbers(const std::string& doc, const std::string& path, const nlohmann::json& v, const Rule& r,
                  size_t least, size_t most, const char* shape) {
    if (!v.is_array() || v.size() < least || v.size() > most) Fail(doc, path, std::string("must be ") + shape);
    for (size_t i = 0; i < v.size(); ++i) CheckNumber(doc, path + "." + std::to_string(i), v[i], r, false);
}

void CheckCount(const std::string& doc, const std::string& path, size_t n, const Rule& r, const char* what) {
    if (double(n) < r.lo || double(n) > r.hi)
        Fail(doc, path, std::string("must be ") + what + " of " + Number(r.lo) + " to " + Number(r.hi) +
                            " entries, not " + std::to_string(n));
}

// Each case either returns or ends in Fail, which throws. Code after a Fail counts on that: the
// end of the STRING case would otherwise run on into VEC2.
void CheckValue(const std::string& doc, const std::string& path, const nlohmann::json& v, const Rule& r) {
    switch (r.kind) {
    case Kind::NUMBER: return CheckNumber(doc, path, v, r, false);
    case Kind::INT: return CheckNumber(doc, path, v, r, true);
    case Kind::BOOL:
        if (!v.is_boolean()) Fail(doc, path, "must be true or false");
        return;
    case Kind::STRING: {
        if (!v.is_string()) Fail(doc, path, "must be a text");
        if (r.words.empty()) return;
        const std::string s = v.get<std::string>();
        std::istringstream words(r.words);
        for (std::string w; std::getline(words, w, '|');)
            if (w == s) return;
        std::string list = r.words;
        for (char& c : list)
            if (c == '|') c = ',';
        Fail(doc, path, "must be one of " + list + ", not '" + s + "'");
    }
    case Kind::VEC2: return CheckNumbers(doc, path, v, r, 2, 2, "[x, y]");
    case Kind::VEC3: return CheckNumbers(doc, path, v, r, 2, 3, "[x, y] or [x, y, z]");
    case Kind::RECT: return CheckNumbers(doc, path, v, r, 4, 4, "four numbers");
    case Kind::COLOR: {
        // Parsing with the reader's own function keeps the check and the builders agreed on which
        // shapes are colours. Its error is turned into a fault here to carry the document and
        // path.
        try {
            ContentDoc::ParseColor(v, path);
        } catch (const ContentError&) {
            Fail(doc, path, "must be a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a] from 0 to 1)");
        }
        // ParseColor takes any number a float can hold, so a list's numbers are held to 0 to 1
        // here. Hex digits need no such test, since two of them give at most 255 / 255.
        if (v.is_array()) {
            Rule unit;
            unit.kind = Kind::NUMBER;
            unit.lo = 0;
            unit.hi = 1;
            for (size_t i = 0; i < v.size(); ++i) CheckNumber(doc, path + "." + std::to_string(i), v[i], unit, false);
        }
        return;
    }
    // Here lo and hi count entries. What the entries hold is left to rules with a '*' in their
    // path.
    case Kind::LIST:
        if (!v.is_array()) Fail(doc, path, "must be a list");
        return CheckCount(doc, path, v.size(), r, "a list");
    case Kind::STRINGS:
        if (!v.is_array()) Fail(doc, path, "must be a list of texts");
        CheckCount(doc, path, v.size(), r, "a list");
        for (size_t i = 0; i < v.size(); ++i)
            if (!v[i].is_string()) Fail(doc, path + "." + std::to_string(i), "must be a text");
        return;
    case Kind::OBJECT:
        if (!v.is_object()) Fail(doc, path, "must be an object");
        return;
    case Kind::CAPTIONS:
        if (!v.is_object()) Fail(doc, path, "must be an object of texts");
        CheckCount(doc, path, v.size(), r, "an object");
        for (const auto& [key, caption] : v.items())
            if (!caption.is_string()) Fail(doc, path + "." + key, "must be a text");
        return;
    }
}

/// Walks `parts` from `node`, checking every value the path reaches.
void Visit(const std::string& doc, const nlohmann::json& node, const std::vector<std::string>& parts, size_t at,
           const std::string& path, const Rule& r) {
    if (at == parts.size()) return CheckValue(doc, path, node, r);
    const std::string& part = parts[at];
    const auto below = [&](const std::string& key) { return path.empty() ? key : path + "." + key; };
    // An empty list passes here with nothing checked; a LIST rule on the list itself is what sets
    // a least count.
    if (part == "*") {
        if (!node.is_array()) Fail(doc, path, "must be a list");
        for (size_t i = 0; i < node.size(); ++i) Visit(doc, node[i], parts, at + 1, below(std::to_string(i)), r);
        return;
    }
    if (part == "?") {
        if (!node.is_object()) Fail(doc, path, "must be an object");
        for (const auto& [key, value] : node.items()) Visit(doc, value, parts, at + 1, below(key), r);
        return;
    }
    // A part of digits picks one entry, as the 0 in cameraBands.*.0 does. An index past the end
    // counts as a missing key, while a key name asked of a list is a fault.
    if (node.is_array() && !part.empty() && part.find_first_not_of("0123456789") == std::string::npos) {
        const size_t i = std::stoul(part);
        if (i < node.size()) return Visit(doc, node[i], parts, at + 1, below(part), r);
    } else if (node.is_object()) {
        if (const auto it = node.find(part); it != node.end())
            return Visit(doc, *it, parts, at + 1, below(part), r);
    } else if (!path.empty()) {
        Fail(doc, path, "must be an object");
    }
    // Optional covers a gap at any depth: with no 'outline' object, an optional rule for
    // outline.color passes. A parent of the wrong kind has already failed above, optional or not.
    if (r.optional) return;
    // The rest of the path is added so the message names the full key: with 'camera' absent, the
    // rule camera.position reports camera.position, not camera.
    std::string missing = below(part);
    for (size_t i = at + 1; i < parts.size(); ++i) missing += "." + parts[i];
    Fail(doc, missing, "is missing");
}

// The lengths must agree, so a rule for failZones does not cover failZones.2.center; one for
// failZones.*.center does.
bool Matches(const std::vector<std::string>& pattern, const std::vector<std::string>& path) {
    if (pattern.size() != path.size()) return false;
    for (size_t i = 0; i < path.size(); ++i) {
        const std::string& p = pattern[i];
        if (p == "?" || p == path[i]) continue;
        if (p == "*" && !path[i].empty() && path[i].find_first_not_of("0123456789") == std::string::npos) continue;
        return false;
    }
    return true;
}

/// A reader's message names the document as "content/<name>.json"; a fault names the file read.
std::string Renamed(std::string what, const std::string& name, const std::string& file) {
    const std::string shipped = "content/" + name + ".json";
    if (what.rfind(shipped, 0) == 0) what.replace(0, shipped.size(), file);
    return what;
}

} // namespace

const std::vector<std::string>& ContentNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& d : rules::Table()) out.push_back(d.name);
        return out;
    }();
    return names;
}

void CheckContent(const ContentSet& docs, const std::function<std::string(const std::string&)>& fileOf) {
    std::string current;
    try {
        for (const auto& d : rules::Table()) {
            current = d.name;
            const auto it = docs.find(d.name);
            if (it == docs.end()) throw ContentError(fileOf(d.name) + " is missing");
            if (!it->second.is_object()) Fail(d.name, "", "must hold an object");
            // Only keys named by a rule are visited, so an unknown key in a document goes
            // unreported.
            for (const Rule& r : d.rules)
                for (const std::string& path : Expand(r.path)) Visit(d.name, it->second, Split(path), 0, "", r);
        }
        current.clear();
        // These index keys without asking whether they exist, so they must follow the loop that
        // proves presence and kind.
        for (const auto& check : rules::SetChecks()) check(docs);
    } catch (const rules::Fault& f) {
        throw ContentError(fileOf(f.doc) + ": " + (f.path.empty() ? "" : f.path + " ") + f.what);
    } catch (const ContentError& e) {
        // Readers run by the set checks name the shipped path; the rename swaps in the file really
        // read and leaves a message that starts otherwise as it is.
        std::string what = e.what();
        for (const std::string& name : ContentNames()) what = Renamed(what, name, fileOf(name));
        throw ContentError(what);
    }
}

bool IsChecked(const std::string& doc, const std::string& path) {
    const std::vector<std::string> parts = Split(path);
    for (const auto& d : rules::Table()) {
        if (d.name != doc) continue;
        for (const Rule& r : d.rules)
            for (const std::string& p : Expand(r.path))
                if (Matches(Split(p), parts)) return true;
    }
    return false;
}

void LoadCheckedContent(engine::Engine& engine, const std::string& dir) {
    engine::ResourceStore& res = engine.resources();
    if (!dir.empty()) res.MapFolder("content", dir);
    ContentSet docs;
    std::map<std::string, std::string> texts;
    const auto fileOf = [&](const std::string& name) {
        return (dir.empty() ? std::string("content") : dir) + "/" + name + ".json";
    };
    for (const std::string& name : ContentNames()) {
        std::optional<std::string> text = res.LoadText("content/" + name + ".json");
        if (!text) throw ContentError(fileOf(name) + " is missing or cannot be read");
        try {
            docs[name] = nlohmann::json::parse(*text);
        } catch (const nlohmann::json::parse_error& e) {
            throw ContentError(fileOf(name) + " is malformed: " + e.what());
        }
        texts[name] = std::move(*text);
    }
    CheckContent(docs, fileOf);
    // No text is registered until the whole set has passed, so a fault registers none of them.
    // ContentDoc::Load asks for the same content/<name>.json names.
    for (auto& [name, text] : texts) res.RegisterText("content/" + name + ".json", std::move(text));
}

} // namespace content
