// SPDX-License-Identifier: MIT
// A script's opening: the lines before its first other step, read before the game is built. They set the
// run up as the options do (seed, screen, scene) and give it a saved game; a recorded session's opening
// also holds what the outside world answered the game while it was being built.
#include <charconv>

#include "app/command_line.h"
#include "app/driver_steps.h"
#include "app/replay_state.h"

namespace app {

namespace {

/// What follows the verb in the line, as written.
std::string_view WordsAfter(const std::string& line, const std::string& verb) {
    std::string_view view(line);
    return view.substr(view.find(verb) + verb.size());
}

bool ParseSide(const std::string& text, int& side) {
    long long v = 0;
    if (!ParseInt(text, v) || v < 1 || v > kMaxScreenSide) return false;
    side = static_cast<int>(v);
    return true;
}

std::string Screen(const StepArgs& a, HeadlessOptions& o) {
    if (a.size() != 2 || !ParseSide(a[0], o.screenWidth) || !ParseSide(a[1], o.screenHeight))
        return "screen takes a width and a height, 1 to " + std::to_string(kMaxScreenSide) + " pixels";
    return "";
}

std::string Seed(const StepArgs& a, HeadlessOptions& o) {
    uint64_t seed = 0;
    const char* end = a.empty() ? nullptr : a[0].data() + a[0].size();
    if (a.size() != 1 || std::from_chars(a[0].data(), end, seed).ptr != end || a[0].empty())
        return "seed takes a whole number from 0 to 18446744073709551615";
    o.seed = seed;
    return "";
}

std::string Start(const StepArgs& a, HeadlessOptions& o) {
    const std::string usage = "start takes kick, bottle or runner, then splash and privacy if they apply";
    if (a.empty() || a.size() > 3 || (a[0] != "kick" && a[0] != "bottle" && a[0] != "runner")) return usage;
    o.scene = a[0];
    o.splash = o.privacy = false;
    for (size_t i = 1; i < a.size(); ++i) {
        bool& flag = a[i] == "splash" ? o.splash : o.privacy;
        if ((a[i] != "splash" && a[i] != "privacy") || flag) return usage;
        flag = true;
    }
    return "";
}

std::string Store(const std::string& verb, std::string_view words, std::optional<PrefValues>& store) {
    bool none = false;
    std::string key;
    engine::PrefStore::Value value;
    if (std::string why = ParseStoreLine(words, none, key, value); !why.empty()) return verb + " " + why;
    if (!store) store.emplace();
    if (!none) (*store)[key] = std::move(value);
    return "";
}

/// The outside world's answers a recording may hold for the game's build.
bool StartAnswer(const std::string& verb) {
    return verb == "online" || verb == "installed" || verb == "url-opens" || verb == "http-answer" || verb == "date";
}

} // namespace

OpeningLine ReadOpeningLine(int lineNo, const std::string& line, HeadlessOptions& options, ReplayState& replay,
                            std::string& why) {
    const ParsedStep s = ParseStepLine(line);
    if (s.verb.empty()) return OpeningLine::TAKEN;
    if (s.verb == "recording") {
        if (s.args.size() != 1 || s.args[0] != std::to_string(kRecordingVersion))
            why = "recording takes the format " + std::to_string(kRecordingVersion);
        else replay.recording = kRecordingVersion;
    } else if (s.verb == "seed") why = Seed(s.args, options);
    else if (s.verb == "screen") why = Screen(s.args, options);
    else if (s.verb == "start") why = Start(s.args, options);
    else if (s.verb == "saved-game") why = Store(s.verb, WordsAfter(line, s.verb), replay.savedGame);
    else if (s.verb == "game-service") why = Store(s.verb, WordsAfter(line, s.verb), replay.gameService);
    else if (replay.recording && StartAnswer(s.verb)) replay.startLines.emplace_back(lineNo, line);
    else return OpeningLine::NOT_OPENING;
    return why.empty() ? OpeningLine::TAKEN : OpeningLine::MALFORMED;
}

} // namespace app
