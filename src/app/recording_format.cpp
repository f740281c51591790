// SPDX-License-Identifier: MIT
#include "app/recording_format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#if defined(__EMSCRIPTEN__)
#include <cerrno>
#include <cstdlib>
#include <string>
#endif

#include "app/driver_steps.h"
#include "app/memory_file_ops.h"
#include "app/state_dump.h"
#include "engine/core/engine.h"
#include "engine/core/logger.h"

namespace app {

#if defined(__EMSCRIPTEN__)
// The browser's C++ library has no floating-point to_chars/from_chars: the same texts, made with printf and
// strtof (a recording made in one build replays in the other).
namespace {
// What std::to_chars(float) writes: the fewest significant digits that read back as `v`, as fixed or
// scientific notation, whichever is shorter (fixed on a tie).
std::string ShortestText(float v) {
    // NaN and the infinities must leave here: printf gives them no exponent part, which the
    // splitting below counts on.
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    if (v == 0) return std::signbit(v) ? "-0" : "0";
    char text[48];
    // Precision counts the digits after the first, so the last try has nine significant digits,
    // enough for any float to read back exactly. 0.1f stops at the first try, "1e-01".
    for (int precision = 0; precision < 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision, double(v));
        if (std::strtof(text, nullptr) == v) break;
    }
    // text is [-]d[.ddd]e(+|-)XX
    std::string s(text), sign, digits;
    // The sign comes off so that the digits can be rearranged, and goes back on whichever form
    // wins.
    if (s[0] == '-') sign = "-", s.erase(0, 1);
    const size_t e = s.find('e');
    for (size_t i = 0; i < e; ++i)
        if (s[i] != '.') digits += s[i];
    const int exponent = std::atoi(s.c_str() + e + 1);
    std::string scientific = digits.substr(0, 1);
    if (digits.size() > 1) scientific += "." + digits.substr(1);
    // The exponent gets at least two digits, as to_chars writes it: "1e+05", not "1e+5".
    scientific += s.substr(e, 2) + (std::abs(exponent) < 10 ? "0" : "") + std::to_string(std::abs(exponent));
    std::string fixed;
    if (exponent >= 0) {
        // `whole` is the number of digits before the point. 12.5 has digits "125" and exponent 1,
        // so two are whole: "12.5". 1200 has digits "12" and exponent 3, so two zeros fill it up:
        // "1200".
        const size_t whole = size_t(exponent) + 1;
        fixed = digits.size() <= whole ? digits + std::string(whole - digits.size(), '0')
                                       : digits.substr(0, whole) + "." + digits.substr(whole);
    } else {
        // A negative exponent puts one zero fewer than its size after the point: 0.05 has digit
        // "5" and exponent -2, giving "0." + "0" + "5".
        fixed = "0." + std::string(size_t(-exponent - 1), '0') + digits;
    }
    // 100000 becomes "1e+05" (five characters against six), while 10000 ties at five and stays
    // fixed.
    return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}
} // namespace

std::string NumberText(float v) { return ShortestText(v); }

bool ParseNumber(const std::string& text, float& v) {
    // from_chars takes no leading space or '+' and no hexadecimal; strtof would.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+' ||
        text.find_first_of("xX") != std::string::npos)
        return false;
    char* end = nullptr;
    errno = 0;
    const float parsed = std::strtof(text.c_str(), &end);
    // strtof does not reset errno on success, hence the clearing above. ERANGE refuses values too
    // large or too small for a float, the end pointer refuses trailing text, and the last test
    // refuses the words "inf" and "nan", which strtof accepts. `v` changes only on success.
    if (errno == ERANGE || end != text.c_str() + text.size() || !std::isfinite(parsed)) return false;
    v = parsed;
    return true;
}
#else
std::string NumberText(float v) {
    char text[32];
    const auto r = std::to_chars(text, text + sizeof text, v);
    // to_chars writes no terminating zero, so the string is built from the range it filled.
    return std::string(text, r.ptr);
}

bool ParseNumber(const std::string& text, float& v) {
    float parsed = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, parsed);
    // from_chars stops at the first character that doesn't fit, so "12px" parses as 12 but fails
    // the end test. It also accepts "inf" and "nan"; those are refused here, and ParseStoreLine
    // matches them itself.
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(parsed)) return false;
    v = parsed;
    return true;
}
#endif

namespace {
struct KeyWord {
    engine::Key key;
    const char* name;
};
constexpr KeyWord kKeys[] = {{engine::Key::BACK, "back"},
                             {engine::Key::SPACE, "space"},
                             {engine::Key::FULLSCREEN, "fullscreen"},
                             {engine::Key::MUTE, "mute"}};
} // namespace

const char* KeyName(engine::Key key) {
    for (const KeyWord& k : kKeys)
        if (k.key == key) return k.name;
    // A key without a row in `kKeys` is written as "back" and would replay as that, so a new key
    // needs its row.
    return "back";
}

bool KeyOfName(const std::string& name, engine::Key& key) {
    for (const KeyWord& k : kKeys)
        if (name == k.name) {
            key = k.key;
            return true;
        }
    return false;
}

// Matches anywhere in the key, whatever its case: "AuthToken" is held back, and so is a harmless
// "tokens_spent". Such a key is missing from the recording, so a replay starts without its value.
bool SecretKey(const std::string& key) {
    std::string lower = key;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* word : {"token", "secret", "password", "passwd", "credential", "apikey", "api_key"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

namespace {

// Spelled out because NumberText may give a NaN a sign ("-nan"), a word ParseStoreLine does not
// take.
std::string FloatWord(float v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    return NumberText(v);
}

// JSON escapes quotes and line breaks, so any key or value fits on one step line.
std::string JsonString(const std::string& text) { return ToLine(nlohmann::json(text)); }

/// Takes a JSON string from the front of `words` (after blanks) into `out`; false when there is none.
bool TakeJsonString(std::string_view& words, std::string& out) {
    const size_t start = words.find_first_not_of(" \t");
    if (start == std::string_view::npos || words[start] != '"') return false;
    size_t i = start + 1;
    for (; i < words.size() && words[i] != '"'; ++i)
        if (words[i] == '\\') ++i;
    if (i >= words.size()) return false;
    // With exceptions off, bad JSON comes back as a discarded value, which is not a string.
    // `words` is shortened only after success.
    const nlohmann::json parsed = nlohmann::json::parse(words.substr(start, i + 1 - start), nullptr, false);
    if (!parsed.is_string()) return false;
    out = parsed.get<std::string>();
    words.remove_prefix(i + 1);
    return true;
}

/// Takes the next word (up to a blank) from the front of `words`.
std::string TakeWord(std::string_view& words) {
    const size_t start = words.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        words = {};
        return {};
    }
    const size_t end = words.find_first_of(" \t", start);
    std::string word(words.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    words.remove_prefix(end == std::string_view::npos ? words.size() : end);
    return word;
}

/// Nothing but blanks, or a comment, is left.
bool OnlyComment(std::string_view words) {
    // A carriage return counts as blank, so lines with Windows endings pass.
    const size_t start = words.find_first_not_of(" \t\r");
    return start == std::string_view::npos || words[start] == '#';
}

} // namespace

std::vector<std::string> StoreLines(const std::string& verb, const PrefValues& values) {
    std::vector<std::string> lines;
    for (const auto& [key, value] : values) {
        if (SecretKey(key)) continue;
        std::string line = verb;
        // The type is written out so that an int 1 and a float 1, both "1" as text, come back as
        // different values.
        if (const int* i = std::get_if<int>(&value))
            line += " int " + JsonString(key) + " " + std::to_string(*i);
        else if (const float* f = std::get_if<float>(&value))
            line += " float " + JsonString(key) + " " + FloatWord(*f);
        else
            line += " string " + JsonString(key) + " " + JsonString(std::get<std::string>(value));
        lines.push_back(std::move(line));
    }
    // Also reached when every key was a secret one. On replay, `none` still sets up an empty
    // store, which is not the same as an opening that gives no store at all.
    if (lines.empty()) lines.push_back(verb + " none");
    return lines;
}

// Takes words off the front in turn, the type deciding how the value is read: `int "coins" 250 #
// note` gives key `coins` and the int 250. On an error `key` may already be set, so use the
// results only when the return is empty.
std::string ParseStoreLine(std::string_view words, bool& none, std::string& key, engine::PrefStore::Value& value) {
    const std::string usage = "takes none, or int|float|string, a key in quotes and its value";
    none = false;
    const std::string type = TakeWord(words);
    if (type == "none") {
        none = true;
        return OnlyComment(words) ? "" : usage;
    }
    if (type != "int" && type != "float" && type != "string") return usage;
    if (!TakeJsonString(words, key)) return "takes the key as a JSON string (in double quotes)";
    if (type == "string") {
        std::string text;
        if (!TakeJsonString(words, text) || !OnlyComment(words)) return "takes a string value as a JSON string";
        value = std::move(text);
        return "";
    }
    const std::string word = TakeWord(words);
    if (!OnlyComment(words)) return usage;
    if (type == "int") {
        long long v = 0;
        // Checked while still 64 bits wide: 2147483648 is refused instead of wrapping to a
        // negative int.
        if (!ParseInt(word, v) || v < INT32_MIN || v > INT32_MAX) return "takes an int value of 32 bits";
        value = static_cast<int>(v);
        return "";
    }
    float f = 0;
    if (word == "nan") f = std::nanf("");
    else if (word == "inf") f = INFINITY;
    else if (word == "-inf") f = -INFINITY;
    else if (!ParseNumber(word, f)) return "takes a float value (a number, nan, inf or -inf)";
    value = f;
    return "";
}

PrefValues ReadStoreCopy(const std::string& folder, const std::string& fileName, const engine::PrefStoreFormat& format,
                         bool& present) {
    const std::string main = folder + "/" + fileName;
    MemoryFileOps copy;
    engine::FileOps disk;
    present = false;
    // Both files go in under their own names, so the store finds the backup beside the main file.
    // One that can't be read is skipped.
    for (const std::string& name : {main, main + ".bak"}) {
        std::string bytes;
        if (disk.ReadFile(name, bytes) != 0) continue;
        present = true;
        // Cuts the folder and its slash: "/home/p/save" in "/home/p" becomes "/copy/save".
        copy.Put("/copy/" + name.substr(folder.size() + 1), std::move(bytes));
    }
    // The copy's own log: what the store says of a damaged file is the game's to say when it loads.
    engine::Logger quiet;
    quiet.SetEcho(false);
    engine::PrefStore store(quiet, "/copy", fileName, &copy, format);
    store.Load();
    return store.values();
}

void WriteStoreCopy(MemoryFileOps& files, const std::string& folder, const std::string& fileName,
                    const engine::PrefStoreFormat& format, const PrefValues& values) {
    engine::Logger quiet;
    quiet.SetEcho(false);
    engine::PrefStore store(quiet, folder, fileName, &files, format);
    for (const auto& [key, value] : values) {
        // The setter follows the type held, so the value reads back as the same type.
        if (const int* i = std::get_if<int>(&value)) store.SetInt(key, *i);
        else if (const float* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
        else store.SetString(key, std::get<std::string>(value));
    }
    store.Save();
}

nlohmann::ordered_json RecordedDump(engine::Engine& engine) {
    nlohmann::ordered_json dump = DumpState(engine);
    const std::string& data = engine.platform().app().dataDir;
    if (data.empty() || !dump.contains("opened")) return dump;
    const std::string prefix = "file://" + data + "/";
    for (auto& address : dump["opened"])
        if (address.is_string() && address.get<std::string>().rfind(prefix, 0) == 0)
            address = "file://<data>/" + address.get<std::string>().substr(prefix.size());
    return dump;
}

uint64_t Digest(std::string_view text) {
    uint64_t h = 1469598103934665603ull;
    for (const char c : text) {
        // Without the cast, bytes above 127 would be sign-extended where char is signed, and the
        // same text would give different digests on different platforms.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

std::string ShortDigest(uint64_t digest) {
    char text[9];
    // The upper half is XORed into the lower: 0x0000000100000003 gives 1 ^ 3, "00000002". Eight
    // digits and the terminator fill the buffer exactly.
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>((digest ^ (digest >> 32)) & 0xffffffffu));
    return text;
}

} // namespace app
