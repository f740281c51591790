// SPDX-License-Identifier: MIT
#include "app/headless_driver.h"

#include <cmath>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <vector>

#include "app/driver_steps.h"
#include "app/replay_state.h"
#include "content/scenes.h"
#include "engine/core/engine.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_system.h"
#include "engine/video/offscreen_renderer.h"

namespace app {

namespace {

// Plays a text script against an engine that has no window, one step per line, in frames of fixed
// length. The driver owns the engine and the picture renderer, lets every step group set up,
// builds the first scene and runs one frame before it reads the script. Each line is split into a
// verb and words, looked up in the groups' tables and run with the driver as its context. The
// step's result decides whether the loop goes on, ends normally or stops with status 2.
constexpr double kFrame = 1.0 / 60.0;

std::vector<StepGroup> Groups() { return StepGroups(); }

} // namespace

class Driver final : public StepContext {
public:
    Driver(const HeadlessOptions& options, std::ostream& out, std::ostream& err)
        : options_(options), out_(out), err_(err) {}

    int Run(std::istream& script);
    /// After the opening lines: makes the engine, builds the scene and runs the start-up frame. kGoOn, or
    /// the exit status when the run ends there.
    int Begin();
    /// The in-process session's steps (HeadlessSession): a line at a time, without opening lines.
    bool Start() { return GoesOn(Begin()); }
    bool Step(const std::string& line) {
        if (ended_) return false;
        ++lineNo_;
        if (line.size() > kMaxLineBytes)
            return GoesOn(Malformed(lineNo_, line, "line longer than " + std::to_string(kMaxLineBytes) + " bytes"));
        return GoesOn(RunLine(lineNo_, line));
    }
    void Finish() {
        if (!ended_ && engine_) engine_->Shutdown();
        ended_ = true;
    }
    int status() const { return status_; }

    engine::Engine& engine() override { return *engine_; }
    std::ostream& out() override { return out_; }
    const HeadlessOptions& options() const override { return options_; }
    engine::OffscreenRenderer& pictures() override { return *pictures_; }
    bool Frames(long long n) override;
    bool Click(const std::string& name) override;
    const std::string& line() const override { return line_; }
    ReplayState* replay() override { return &replay_; }

private:
    static engine::EngineConfig Config(const HeadlessOptions& o) {
        engine::EngineConfig c;
        c.seed = o.seed;
        c.dataDir = o.dataDir;
        c.logEcho = false; // the script reads the log with `log`
        // Each save written in the frame that asks for it: a step that saved leaves its files on disk,
        // and a post is answered on the frame it always was.
        c.writeOffFrame = false;
        c.screenWidth = o.screenWidth;
        c.screenHeight = o.screenHeight;
        if (!o.assetsDir.empty()) c.assetsDir = o.assetsDir;
        return c;
    }
    const StepVerb* Find(const std::string& verb) const;
    int Malformed(int lineNo, const std::string& line, const std::string& why) {
        err_ << "script line " << lineNo << ": " << why << ": " << ShownLine(line) << "\n";
        return 2;
    }
    /// What RunLine hands back besides an exit status: read on, or stop reading (the game quit).
    static constexpr int kGoOn = -1, kStop = -2;
    int RunLine(int lineNo, const std::string& line);
    /// Whether a session's run goes on after a line that gave `status`; once it ends, the status is kept.
    bool GoesOn(int status) {
        if (status == kGoOn) return true;
        if (status == kStop && engine_) engine_->Shutdown();
        status_ = status >= 0 ? status : 0;
        ended_ = true;
        return false;
    }

    HeadlessOptions options_;
    std::ostream& out_;
    std::ostream& err_;
    // Before the engine: the game service's recorded files must outlive it.
    ReplayState replay_;
    // Made once the opening lines have set the run up (seed, screen).
    std::optional<engine::Engine> engine_;
    // Draws only when a screenshot is asked for, so a long run pays nothing for pictures.
    std::optional<engine::OffscreenRenderer> pictures_;
    std::vector<StepGroup> groups_ = Groups();
    std::string line_;
    bool quit_ = false;
    // A session's run.
    int lineNo_ = 0, status_ = 0;
    bool ended_ = false;
};

bool Driver::Frames(long long n) {
    for (long long i = 0; i < n; ++i) {
        engine_->Frame(kFrame);
        replay_.AfterFrame(*engine_);
        if (engine_->quitRequested()) {
            out_ << R"({"quit":true})" << "\n";
            return false;
        }
    }
    return true;
}

bool Driver::Click(const std::string& name) {
    engine_->ui().UpdateLayout();
    for (engine::UiButton* button : engine_->scenes().FindObjectsOfType<engine::UiButton>()) {
        if (button->object().name() != name || !button->IsInteractable()) continue;
        button->InvokePointerDown();
        button->InvokeClick();
        return true;
    }
    return false;
}

const StepVerb* Driver::Find(const std::string& verb) const { return FindStep(groups_, verb); }

int Driver::RunLine(int lineNo, const std::string& line) {
    const ParsedStep s = ParseStepLine(line);
    if (s.verb.empty()) return kGoOn;
    const StepVerb* verb = Find(s.verb);
    // Once the game has quit, a recording's checks still read the state it quit in; nothing else runs.
    if (quit_ && !(verb && verb->afterQuit)) return kGoOn;
    const auto n = static_cast<int>(s.args.size());
    if (!verb || n < verb->minArgs || n > verb->maxArgs) return Malformed(lineNo, line, "unknown or malformed step");
    line_ = line;
    const StepResult result = verb->run(*this, s.args);
    if (result.kind == StepResult::Kind::MALFORMED) return Malformed(lineNo, line, result.why);
    if (result.kind == StepResult::Kind::QUIT) {
        quit_ = true;
        return replay_.recording ? kGoOn : kStop;
    }
    return kGoOn;
}

int Driver::Run(std::istream& script) {
    std::string line;
    int lineNo = 0;
    bool held = false; // the first line after the opening, read and not yet run
    for (ScriptLine read; (read = ReadScriptLine(script, line)) != ScriptLine::END;) {
        ++lineNo;
        if (read == ScriptLine::TOO_LONG)
            return Malformed(lineNo, line, "line longer than " + std::to_string(kMaxLineBytes) + " bytes");
        std::string why;
        const OpeningLine kind = ReadOpeningLine(lineNo, line, options_, replay_, why);
        if (kind == OpeningLine::MALFORMED) return Malformed(lineNo, line, why);
        if (kind == OpeningLine::NOT_OPENING) {
            held = true;
            break;
        }
    }
    if (const int status = Begin(); status != kGoOn) return status;
    // The line that ended the opening, then the rest.
    int status = held ? RunLine(lineNo, line) : kGoOn;
    for (ScriptLine read; status == kGoOn && (read = ReadScriptLine(script, line)) != ScriptLine::END;) {
        ++lineNo;
        if (read == ScriptLine::TOO_LONG)
            return Malformed(lineNo, line, "line longer than " + std::to_string(kMaxLineBytes) + " bytes");
        status = RunLine(lineNo, line);
    }
    if (status >= 0) return status;
    engine_->Shutdown();
    return 0;
}

int Driver::Begin() {
    // A recorded session may have written into its data folder (a shared picture); its replay gets a
    // folder of its own for that, never the player's.
    if (replay_.recording && options_.dataDir.empty()) options_.dataDir = replay_.MakeOwnDataDir();
    engine_.emplace(Config(options_));
    pictures_.emplace(*engine_);
    engine_->SetRenderer(&*pictures_);
    for (const StepGroup& group : groups_)
        if (group.setUp) group.setUp(*this);
    const int scene = content::SceneByName(options_.scene);
    if (scene < 0) {
        err_ << "--scene takes kick, bottle or runner, not '" << options_.scene << "'\n";
        return 2;
    }
    // The scene build asks for its sounds one by one; made together first, they cost a fraction.
    engine_->resources().PrepareClips();
    // What the outside world answered a recorded game while it was being built.
    for (const auto& [number, text] : replay_.startLines)
        if (const int status = RunLine(number, text); status >= 0) return status;
    if (std::string error; !content::StartGame(*engine_, options_.splash ? content::kSplashScene : scene, error,
                                               options_.contentDir)) {
        err_ << "cannot build the game: " << error << "\n";
        return 1;
    }
    // The first frame runs the scene's start-up, as on a phone before the player can touch anything. A
    // recording says itself when every frame runs (`at`), the first one included.
    if (!replay_.recording && !Frames(1)) {
        engine_->Shutdown();
        return 0;
    }
    return kGoOn;
}

/// Every area's steps. A new area adds its group here.
std::vector<StepGroup> StepGroups() {
    return {CoreSteps(),    ConnectivitySteps(), RewardSteps(), PromoSteps(),
            ServicesSteps(), PointerSteps(),     ReplaySteps()};
}

const StepVerb* FindStep(const std::vector<StepGroup>& groups, const std::string& verb) {
    for (const StepGroup& group : groups)
        for (const StepVerb& v : group.verbs)
            if (verb == v.verb) return &v;
    return nullptr;
}

ParsedStep ParseStepLine(const std::string& line) {
    // Without a '#', find gives npos and the whole line is kept. The cut ignores word limits: "tap
    // a#b" becomes the verb "tap" with the one argument "a".
    const std::string code = line.substr(0, line.find('#'));
    std::istringstream in(code);
    ParsedStep step;
    in >> step.verb;
    std::string word;
    while (in >> word) step.args.push_back(word);
    return step;
}

ScriptLine ReadScriptLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* source = in.rdbuf();
    if (!source) return ScriptLine::END;
    for (;;) {
        const int c = source->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return line.empty() ? ScriptLine::END : ScriptLine::LINE;
        }
        if (c == '\n') return ScriptLine::LINE;
        // Stops reading at the limit: the rest of a line without end (a device of zeros) is never held.
        if (line.size() == kMaxLineBytes) return ScriptLine::TOO_LONG;
        line.push_back(static_cast<char>(c));
    }
}

std::string ShownLine(const std::string& line) {
    constexpr size_t kShown = 120;
    std::string out;
    for (size_t i = 0; i < line.size() && i < kShown; ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out.push_back(static_cast<char>(c));
        } else {
            static const char* hex = "0123456789abcdef";
            out += c == '\\' ? std::string("\\\\") : std::string("\\x") + hex[c >> 4] + hex[c & 15];
        }
    }
    if (line.size() > kShown) out += "...";
    return out;
}

bool ParseSeconds(const std::string& text, double& seconds) {
    try {
        size_t used = 0;
        const double v = std::stod(text, &used);
        // stod stops at the first character it cannot use, so "1.5s" is caught by the length test.
        // It also accepts "inf" and "nan", hence the finite test. The output is written only on
        // success.
        if (used != text.size() || !std::isfinite(v) || v < 0 || v > kMaxStepSeconds) return false;
        seconds = v;
        return true;
    } catch (...) {
        return false;
    }
}

bool ParseInt(const std::string& text, long long& value) {
    try {
        size_t used = 0;
        // Text without a number and values too large for 64 bits both throw and end as false,
        // leaving `value` as it was.
        const long long v = std::stoll(text, &used);
        if (used != text.size()) return false;
        value = v;
        return true;
    } catch (...) {
        return false;
    }
}

// Rounds to the nearest frame: 0.5 s gives 30, 0.01 s (0.6 of a frame) gives 1, and 0.005 s gives
// 0.
long long FramesOf(double seconds) { return std::llround(seconds / kFrame); }

int RunHeadless(const HeadlessOptions& options, std::istream& script, std::ostream& out, std::ostream& err) {
    Driver driver(options, out, err);
    return driver.Run(script);
}

HeadlessSession::HeadlessSession(const HeadlessOptions& options, std::ostream& out, std::ostream& err)
    : driver_(std::make_unique<Driver>(options, out, err)) {}
HeadlessSession::~HeadlessSession() = default;
bool HeadlessSession::Start() { return driver_->Start(); }
bool HeadlessSession::Step(const std::string& line) { return driver_->Step(line); }
void HeadlessSession::Finish() { driver_->Finish(); }
int HeadlessSession::status() const { return driver_->status(); }
engine::Engine& HeadlessSession::engine() { return driver_->engine(); }
engine::OffscreenRenderer& HeadlessSession::pictures() { return driver_->pictures(); }

} // namespace app
