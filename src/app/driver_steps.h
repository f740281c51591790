// SPDX-License-Identifier: MIT
// The headless driver's steps as a table of verbs. Each area of the game adds its steps as a group of
// its own (a file `steps_<area>.cpp` and one line in the driver's group list); a verb, once shipped,
// never changes its meaning.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include "app/headless_driver.h"

namespace engine {
class Engine;
class OffscreenRenderer;
} // namespace engine

namespace app {

class ReplayState;

/// What a step may use of the running driver.
class StepContext {
public:
    virtual ~StepContext() = default;
    virtual engine::Engine& engine() = 0;
    virtual std::ostream& out() = 0;
    virtual const HeadlessOptions& options() const = 0;
    virtual engine::OffscreenRenderer& pictures() = 0;
    /// Runs `n` frames of 1/60 s; false once the game has quit (the driver then stops).
    virtual bool Frames(long long n) = 0;
    /// The active, interactable UI button on the object of this name, clicked; false when there is none.
    virtual bool Click(const std::string& name) = 0;
    /// The whole line of the step being run, as read (a step whose words are JSON reads them here).
    virtual const std::string& line() const {
        static const std::string none;
        return none;
    }
    /// The replay's state (a recording's start, the digests of its frames, what its checks found); null
    /// where the context keeps none.
    virtual ReplayState* replay() { return nullptr; }
};

/// What a step handler hands back: go on, the game quit, or a malformed step (exit 2) and why.
struct StepResult {
    enum class Kind { OK, QUIT, MALFORMED } kind = Kind::OK;
    std::string why;
    static StepResult Ok() { return {}; }
    static StepResult Quit() { return {Kind::QUIT, {}}; }
    static StepResult Malformed(std::string why) { return {Kind::MALFORMED, std::move(why)}; }
    /// OK while the game runs, QUIT once it has quit.
    static StepResult Running(bool running) { return running ? Ok() : Quit(); }
};

using StepArgs = std::vector<std::string>;

struct StepVerb {
    const char* verb;
    int minArgs, maxArgs;
    StepResult (*run)(StepContext& ctx, const StepArgs& args);
    /// A check of the state: in a recording it still runs once the game has quit (other steps are skipped).
    bool afterQuit = false;
};

/// One area's steps, and what it sets up before the first scene loads (fakes in place of the outside
/// world, so a replay never leaves the machine).
struct StepGroup {
    std::span<const StepVerb> verbs;
    void (*setUp)(StepContext& ctx) = nullptr;
};

/// One line of a script: its verb and words, everything from '#' on dropped.
struct ParsedStep {
    std::string verb;
    StepArgs args;
};
ParsedStep ParseStepLine(const std::string& line);
/// Every area's step groups, in the order the driver sets them up and looks verbs up.
std::vector<StepGroup> StepGroups();
/// The step of that verb, or null.
const StepVerb* FindStep(const std::vector<StepGroup>& groups, const std::string& verb);

/// The driver's own steps: input, time, the saved game, the log, dumps, clicks and screenshots.
StepGroup CoreSteps();
/// The cross-promotion panel's outside world (installed games from --apps, no store answers).
StepGroup PromoSteps();
/// The services' steps: `bridge` (Java calls since the last one) and `service` (the local game service).
StepGroup ServicesSteps();

/// `tap`, `pointer-down`, `pointer-up` and `scroll`: the pointer through the engine's input, at a named
/// element.
StepGroup PointerSteps();

/// Installs the fixed connectivity of a headless run: offline from the first frame, on every machine.
StepGroup ConnectivitySteps();
/// Sets what the fixed connectivity answers from now on (the game asks again at its next check, such
/// as a return to the foreground); false when the run has no fixed connectivity installed.
bool SetHeadlessOnline(StepContext& ctx, bool online);

/// The reward offers' steps (`video`, `online`); installs a rewarded video with nothing ready and a URL
/// opener that records every address instead of opening it.
StepGroup RewardSteps();

/// A recorded session's steps: inputs at their frame and point (`at`, `pointer`, `key-down`, `resize`,
/// ...), the answers the window's outside world gave, and the checks (`expect`, `digests`, `verdict`). In
/// a recording its set-up gives the game the window's world: the sponsor panel's video, the recorded
/// answers, the recorded copy of the game service, the UI laid out in every frame.
StepGroup ReplaySteps();
/// What one line of a script's opening (the lines before its first other step) does to the run.
enum class OpeningLine { NOT_OPENING, TAKEN, MALFORMED };
/// Reads one line of the opening into the run's options and replay state: `recording`, `seed`, `screen`,
/// `start`, `saved-game`, `game-service`, and in a recording the answers its build got. Blank and comment
/// lines are taken; MALFORMED sets `why`.
OpeningLine ReadOpeningLine(int lineNo, const std::string& line, HeadlessOptions& options, ReplayState& replay,
                            std::string& why);

/// The longest time a step may take: 6e7 frames, which a run gets through in well under a minute
/// (a frame of a scene at play costs a fraction of a microsecond headless), so no script runs for ever.
inline constexpr double kMaxStepSeconds = 1e6;
/// The most frames one `frames` step may ask for: as many as kMaxStepSeconds take.
inline constexpr long long kMaxStepFrames = 60000000;
/// The longest script line, in bytes: room for any path a step names, far below what would cost memory.
inline constexpr size_t kMaxLineBytes = 8192;
/// What ReadScriptLine found.
enum class ScriptLine { LINE, TOO_LONG, END };
/// Reads one line (without its newline) into `line`: LINE, END at the end of the script, or TOO_LONG
/// once the line passes kMaxLineBytes (then `line` holds its first kMaxLineBytes and no more is read).
ScriptLine ReadScriptLine(std::istream& in, std::string& line);
/// A script line as an error message shows it: at most its first 120 bytes, with every byte that is
/// not printable ASCII (and the backslash) escaped as \xNN (\\), and "..." when cut.
std::string ShownLine(const std::string& line);

/// A number of seconds within a step's bound (finite, 0 to kMaxStepSeconds); false otherwise.
bool ParseSeconds(const std::string& text, double& seconds);
/// A whole number, all of the text; false otherwise.
bool ParseInt(const std::string& text, long long& value);
/// The frames of 1/60 s that `seconds` of real time take.
long long FramesOf(double seconds);
/// One output line of JSON. Bytes that are not UTF-8 (a script's argument echoed back, say) become
/// U+FFFD, so the output stays valid JSON whatever the script holds.
template <class Json> std::string ToLine(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace app
