// SPDX-License-Identifier: MIT
// The table the content check walks: per document, every key path the game reads with its kind and
// range, and the checks that look at more than one key.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "content/content_check.h"

namespace content::rules {

enum class Kind {
    NUMBER,
    INT,
    BOOL,
    STRING,
    VEC2,     // [x, y]
    VEC3,     // [x, y] or [x, y, z]
    RECT,     // four numbers
    COLOR,    // "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1
    LIST,     // a list; lo..hi entries
    STRINGS,  // a list of strings; lo..hi entries
    CAPTIONS, // an object of strings; lo..hi entries
    OBJECT,   // an object (its keys have rules of their own)
};

/// One key path: `{a,b}` stands for each alternative, `*` for every entry of a list, `?` for every key
/// of an object. lo..hi is the range of a number (of each of a vector's numbers), or the count of a
/// list's entries.
struct Rule {
    std::string path;
    Kind kind = Kind::NUMBER;
    double lo = 0, hi = 0;
    bool optional = false;
    std::string words; // STRING: the words allowed, '|' between; empty: any text
};

struct DocumentRules {
    std::string name;
    std::vector<Rule> rules;
};

/// What a check found: the document, the whole key path and what is wrong there.
struct Fault {
    std::string doc, path, what;
};
[[noreturn]] inline void Fail(std::string doc, std::string path, std::string what) {
    throw Fault{std::move(doc), std::move(path), std::move(what)};
}

/// Every document's rules, in the order they are checked (a list before its entries).
const std::vector<DocumentRules>& Table();

/// The checks over keys together (orders, counts that must agree, names the game must know), run
/// after every document passed its table; each throws Fault, or ContentError from a reader.
const std::vector<std::function<void(const ContentSet&)>>& SetChecks();

} // namespace content::rules
