// SPDX-License-Identifier: MIT
// A recorded session's steps: each input at its frame and point, the answers the window's outside world
// gave, and the checks that tell whether the replay reached the state the window had. In a recording the
// set-up gives the game the window's world (see ReplaySteps).
#include <memory>
#include <ostream>
#include <set>

#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "app/driver_steps.h"
#include "app/recording_format.h"
#include "app/replay_state.h"
#include "app/window_frames.h"
#include "engine/core/engine.h"
#include "engine/ui/ui_system.h"
#include "engine/video/offscreen_renderer.h"
#include "platform/java/desktop_java_bridge.h"
#include "platform/packages/desktop_packages.h"
#include "platform/rewarded_video/desktop_rewarded_video.h"
#include "platform/url/fake_url_opener.h"
#include "platform/http/http_client.h"
#include "platform/game_services/local_game_service.h"

namespace app {

namespace {

using T = engine::InputEvent::Type;

/// Requests answered as the recording says: the answer to the n-th request (from 0) finishes it at the
/// next poll, or as it is made when it came at once in the window. Bodies are always empty.
class ScriptedHttpClient final : public engine::HttpClient {
public:
    // A blocking request takes its number from the same counter as Start, so both kinds share one
    // sequence. It cannot wait for a later Answer: either the answer is already in answers_, or
    // the caller gets NoAnswer. The check comes before next_++ because a malformed request throws,
    // and must not use up a number that the recording gave to the next one.
    engine::HttpResponse Get(const std::string& url, int timeoutMs) override {
        engine::CheckHttpRequest(url, timeoutMs);
        const size_t n = next_++;
        const auto it = answers_.find(n);
        if (it == answers_.end()) return NoAnswer();
        const engine::HttpResponse r = it->second.response;
        answers_.erase(it);
        return r;
    }
    // Gives the request the next number and looks for an answer that arrived before it. Without
    // one, the request waits under its number until Answer finds it there.
    std::shared_ptr<engine::HttpRequest> Start(const std::string& url, int timeoutMs) override {
        engine::CheckHttpRequest(url, timeoutMs);
        const size_t n = next_++;
        auto request = std::make_shared<engine::HttpRequest>(url);
        const auto it = answers_.find(n);
        if (it == answers_.end()) {
            waiting_[n] = request;
        } else {
            // An answer marked atStart finishes the request before the caller receives it, so it
            // is already done on return. Any other answer goes to due_ and is delivered by the
            // next Poll.
            if (it->second.atStart) request->Finish(it->second.response);
            else due_.emplace_back(request, it->second.response);
            answers_.erase(it);
        }
        return request;
    }
    void Poll() override {
        // The list is moved out first, so a request that becomes due while these are finishing
        // waits for the next Poll and does not disturb the loop. The clear() is needed because a
        // moved-from vector has no promised content.
        auto due = std::move(due_);
        due_.clear();
        for (auto& [request, response] : due) request->Finish(response);
    }
    // Takes an answer on either side of its request. If request 2 is already waiting, it becomes
    // due at the next Poll, and atStart no longer matters. If it has not been made yet, the answer
    // is kept under 2 for Get or Start; a second answer for the same number replaces the first.
    void Answer(size_t n, engine::HttpResponse response, bool atStart) {
        if (const auto it = waiting_.find(n); it != waiting_.end()) {
            due_.emplace_back(it->second, std::move(response));
            waiting_.erase(it);
            return;
        }
        answers_[n] = {std::move(response), atStart};
    }

private:
    static engine::HttpResponse NoAnswer() { return {0, "no answer was recorded", {}}; }
    struct Answered {
        engine::HttpResponse response;
        bool atStart;
    };
    // Answer and Start keep these two maps apart: a number enters waiting_ only when it has no
    // answer here, and leaves it as soon as one comes.
    std::map<size_t, Answered> answers_;                              // answers to requests not yet made
    std::map<size_t, std::shared_ptr<engine::HttpRequest>> waiting_; // made, not yet answered
    std::vector<std::pair<std::shared_ptr<engine::HttpRequest>, engine::HttpResponse>> due_;
    size_t next_ = 0;
};

/// The promoted games the recording says are installed; a launch starts nothing.
class ScriptedPackages final : public engine::DesktopPackages {
public:
    // The `installed` step edits the set directly, so a change holds from the next question on.
    // Launch returns the same membership test as its result.
    bool IsInstalled(const std::string& id) override { return installed.count(id) > 0; }
    bool Launch(const std::string& id) override { return installed.count(id) > 0; }
    std::set<std::string> installed;
};

const char* const kNeedsRecording = "answers only a recorded session (one that opens with `recording 1`)";

bool Recording(StepContext& ctx) { return ctx.replay() && ctx.replay()->recording; }

/// What follows the verb in the step's line, as written.
std::string WordsAfter(StepContext& ctx, const std::string& verb) {
    // Works on the raw line and not on the split arguments, because dates and JSON may contain
    // blanks that matter. The blank after the verb stays in the result, so callers must trim it or
    // tolerate it.
    const std::string& line = ctx.line();
    const size_t at = line.find(verb);
    return at == std::string::npos ? std::string() : line.substr(at + verb.size());
}

// Six verbs of the table lead here, and it refuses them all: a step that reaches this handler
// stands too late in the script.
StepResult Opening(StepContext&, const StepArgs&) {
    return StepResult::Malformed("an opening step: it goes before every other step of the script");
}

// Turns an absolute frame into a number of frames to run: at frame 100, `at 120` runs 20 and `at
// 100` runs none. Going back is refused, since the input would land on the wrong frame.
StepResult At(StepContext& ctx, const StepArgs& a) {
    long long frame = 0;
    if (!ParseInt(a[0], frame) || frame < 0) return StepResult::Malformed("at takes a frame number >= 0");
    const auto now = static_cast<long long>(ctx.engine().time().frameCount());
    if (frame < now)
        return StepResult::Malformed("at " + a[0] + ": the game is at frame " + std::to_string(now) + " already");
    // As far as one `frames` step may go, so no line runs for ever.
    if (frame - now > kMaxStepFrames)
        return StepResult::Malformed("at " + a[0] + ": more than " + std::to_string(kMaxStepFrames) +
                                     " frames after frame " + std::to_string(now));
    return StepResult::Running(ctx.Frames(frame - now));
}

StepResult Pointer(StepContext& ctx, const StepArgs& a) {
    const bool wheel = a[0] == "wheel";
    // An unknown word also ends up as POINTER_MOVE here; the test below refuses it before any
    // event is made.
    const T type = a[0] == "down"   ? T::POINTER_DOWN
                   : a[0] == "up"   ? T::POINTER_UP
                   : wheel          ? T::POINTER_WHEEL
                                    : T::POINTER_MOVE;
    float x = 0, y = 0, steps = 0;
    // Points may lie outside the screen, on the negative side too, as a drag can leave the window;
    // only absurd distances are refused.
    constexpr float kFar = 4.0f * kMaxScreenSide;
    // The table allows three or four arguments for every kind, so the exact count is settled here:
    // four for wheel, three for the rest. It must come before the parsing, because a[3] exists
    // only for wheel.
    if ((a[0] != "down" && a[0] != "up" && a[0] != "move" && !wheel) || a.size() != (wheel ? 4u : 3u) ||
        !ParseNumber(a[1], x) || !ParseNumber(a[2], y) || std::abs(x) > kFar || std::abs(y) > kFar ||
        (wheel && (!ParseNumber(a[3], steps) || std::abs(steps) > 1000)))
        return StepResult::Malformed("pointer takes down, move or up and a point X Y in pixels, or wheel, a point "
                                     "and the notches turned (at most 1000)");
    engine::InputEvent e{type, {x, y}};
    e.wheel = steps;
    ctx.engine().input().Push(e);
    return StepResult::Ok();
}

// The event type is a template argument, so one body serves both key-down and key-up, each as a
// plain handler in the table.
template <T type> StepResult KeyStep(StepContext& ctx, const StepArgs& a) {
    engine::Key key;
    if (!KeyOfName(a[0], key)) return StepResult::Malformed("takes back, space, fullscreen or mute");
    ctx.engine().input().Push({type, {}, key});
    return StepResult::Ok();
}

StepResult Resize(StepContext& ctx, const StepArgs& a) {
    long long w = 0, h = 0;
    // The limits are tested on the long long values, so the casts to int below cannot lose
    // anything.
    if (!ParseInt(a[0], w) || !ParseInt(a[1], h) || w < 1 || h < 1 || w > kMaxScreenSide || h > kMaxScreenSide)
        return StepResult::Malformed("resize takes a width and a height, 1 to " + std::to_string(kMaxScreenSide) +
                                     " pixels");
    ctx.engine().SetScreenSize(static_cast<int>(w), static_cast<int>(h));
    return StepResult::Ok();
}

StepResult Close(StepContext& ctx, const StepArgs&) {
    ctx.engine().Quit();
    return StepResult::Ok();
}

StepResult Installed(StepContext& ctx, const StepArgs& a) {
    auto* bridge = dynamic_cast<engine::DesktopJavaBridge*>(&ctx.engine().platform().java());
    // The cast succeeds only when SetUp put ScriptedPackages in place, so a run with other
    // packages is refused and not silently left unchanged.
    auto* packages = bridge ? dynamic_cast<ScriptedPackages*>(&bridge->packages()) : nullptr;
    if (!Recording(ctx) || !packages) return StepResult::Malformed(std::string("installed ") + kNeedsRecording);
    if (a[1] != "yes" && a[1] != "no") return StepResult::Malformed("installed takes a package id and yes or no");
    if (a[1] == "yes") packages->installed.insert(a[0]);
    else packages->installed.erase(a[0]);
    return StepResult::Ok();
}

StepResult HttpAnswer(StepContext& ctx, const StepArgs& a) {
    auto* http = dynamic_cast<ScriptedHttpClient*>(&ctx.engine().platform().http());
    if (!Recording(ctx) || !http) return StepResult::Malformed(std::string("http-answer ") + kNeedsRecording);
    long long n = 0, status = 0;
    const bool failed = a[1] == "failed";
    // The status is parsed only when the second word is not `failed`. A third word, if present,
    // must be `start`, because its mere presence is what sets atStart below.
    if (!ParseInt(a[0], n) || n < 0 || (!failed && (!ParseInt(a[1], status) || status < 100 || status > 999)) ||
        (a.size() == 3 && a[2] != "start"))
        return StepResult::Malformed("http-answer takes a request number, a status or failed, and start if it "
                                     "came at once");
    // A failure carries only an error text and leaves the status untouched; a real answer carries
    // only the status.
    engine::HttpResponse response;
    if (failed) response.error = "failed in the recorded session";
    else response.status = static_cast<int>(status);
    // Example: `http-answer 0 200 start`, played before the first request, makes that request
    // finish inside Start with status 200.
    http->Answer(static_cast<size_t>(n), std::move(response), a.size() == 3);
    return StepResult::Ok();
}

StepResult UrlOpens(StepContext& ctx, const StepArgs& a) {
    // Needs no recording, unlike `installed` and `http-answer`: any run whose opener is the fake
    // one can be told what to answer.
    auto* urls = dynamic_cast<engine::FakeUrlOpener*>(&ctx.engine().platform().urls());
    if (!urls) return StepResult::Malformed("url-opens: this run opens addresses itself");
    if (a[0] != "yes" && a[0] != "no") return StepResult::Malformed("url-opens takes yes or no");
    urls->SetAnswer(a[0] == "yes");
    return StepResult::Ok();
}

StepResult Date(StepContext& ctx, const StepArgs&) {
    if (!Recording(ctx)) return StepResult::Malformed(std::string("date ") + kNeedsRecording);
    std::string date = WordsAfter(ctx, "date");
    // A `#` starts a trailing remark. Without one, find gives npos and the whole text is kept.
    date = date.substr(0, date.find('#'));
    const size_t first = date.find_first_not_of(" \t"), last = date.find_last_not_of(" \t\r");
    // Only the outer blanks go: " A B # note" is cut to " A B ", then first is 1 and last is 3,
    // which leaves "A B". A line with nothing but blanks gives an empty date. The service's clock
    // reads this field at each call, so the new value counts from the next one.
    ctx.replay()->date = first == std::string::npos ? std::string() : date.substr(first, last + 1 - first);
    return StepResult::Ok();
}

StepResult Expect(StepContext& ctx, const StepArgs& a) {
    if (!ctx.replay()) return StepResult::Malformed("expect: this run keeps no checks");
    std::string words = WordsAfter(ctx, "expect");
    // Skips past the key, so that the rest of the line, blanks included, is the JSON value.
    words = words.substr(words.find(a[0]) + a[0].size());
    // The last argument turns exceptions off: bad JSON comes back as a discarded value, tested
    // next.
    const nlohmann::ordered_json recorded = nlohmann::ordered_json::parse(words, nullptr, false);
    if (recorded.is_discarded()) return StepResult::Malformed("expect takes a key of the dump and its value in JSON");
    const nlohmann::ordered_json now = RecordedDump(ctx.engine());
    // Both values go through ToLine, so they are compared as text written in one way. A key
    // missing from the dump counts as a difference.
    const bool same = now.contains(a[0]) && ToLine(now[a[0]]) == ToLine(recorded);
    // A difference is noted in the replay state and the step still succeeds, so the script goes on
    // to its later checks.
    ctx.replay()->Checked(ctx.engine().time().frameCount(), same, a[0]);
    return StepResult::Ok();
}

StepResult Digests(StepContext& ctx, const StepArgs& a) {
    if (!Recording(ctx)) return StepResult::Malformed(std::string("digests ") + kNeedsRecording);
    long long first = 0;
    if (!ParseInt(a[0], first) || first < 1) return StepResult::Malformed("digests takes the first frame, then digests");
    ReplayState& replay = *ctx.replay();
    for (size_t i = 1; i < a.size(); ++i) {
        // The digests belong to consecutive frames: in `digests 41 A B`, A is for frame 41 (i = 1)
        // and B for frame 42 (i = 2).
        const auto frame = static_cast<uint64_t>(first) + (i - 1);
        std::string digest;
        if (a[i].size() != 8 || a[i].find_first_not_of("0123456789abcdef") != std::string::npos)
            return StepResult::Malformed("digests takes digests of 8 hex digits");
        // A frame the replay never reached (its game quit sooner) differs from the one recorded.
        replay.Checked(frame, replay.FrameDigest(frame, digest) && digest == a[i]);
    }
    return StepResult::Ok();
}

StepResult Verdict(StepContext& ctx, const StepArgs&) {
    if (!ctx.replay()) return StepResult::Malformed("verdict: this run keeps no checks");
    ctx.out() << ToLine(ctx.replay()->Verdict(ctx.engine().time().frameCount())) << "\n";
    return StepResult::Ok();
}

// Works in three stages: a saved game is loaded whenever there is one, the game service is
// replaced for a recording or when its state is given, and the rest of the world only for a
// recording. Without a replay state nothing is touched.
void SetUp(StepContext& ctx) {
    ReplayState* replay = ctx.replay();
    if (!replay) return;
    engine::Engine& engine = ctx.engine();
    engine::PlatformServices& platform = engine.platform();
    if (replay->savedGame) {
        engine::PrefStore& prefs = engine.prefs();
        // Emptied first, so that no key from outside the saved game survives into the replay.
        prefs.DeleteAll();
        for (const auto& [key, value] : *replay->savedGame) {
            // Each value is stored under the type it holds, so an int does not turn into a float
            // or a string.
            if (const int* i = std::get_if<int>(&value)) prefs.SetInt(key, *i);
            else if (const float* f = std::get_if<float>(&value)) prefs.SetFloat(key, *f);
            else prefs.SetString(key, std::get<std::string>(value));
        }
    }
    if (replay->recording || replay->gameService) {
        // A folder of its own name in memory: the replay never reads or writes a player's service file.
        const std::string folder = "/recorded";
        // The files are written before the service is made, so they are there whenever it reads
        // them. With no state given, the copy holds no values. The service keeps working on
        // replay->serviceFiles by pointer, so the replay state must outlive it.
        WriteStoreCopy(replay->serviceFiles, folder, engine::LocalGameService::kFileName,
                       engine::LocalGameService::FileFormat(), replay->gameService.value_or(PrefValues{}));
        auto service = std::make_unique<engine::LocalGameService>(engine.log(), folder, &replay->serviceFiles);
        // The clock holds the pointer and not a copy of the date, so later `date` steps reach it.
        if (replay->recording) service->SetClock([replay] { return replay->date; });
        platform.SetGameServices(std::move(service));
    }
    if (!replay->recording) return;
    // The window's world: its own sponsor panel for the video, and nothing the recording does not answer.
    platform.SetVideo(std::make_unique<engine::DesktopRewardedVideo>(platform));
    // The promo and reward groups install their own HTTP client and video service; in a recording
    // these must be the ones left in place, or `http-answer` is refused.
    platform.SetHttp(std::make_unique<ScriptedHttpClient>());
    if (auto* bridge = dynamic_cast<engine::DesktopJavaBridge*>(&platform.java()))
        bridge->SetPackages(std::make_unique<ScriptedPackages>());
    // The replay state owns the renderer and the engine gets a bare pointer, so the state must
    // live as long as the engine draws.
    replay->windowFrames = std::make_unique<WindowFrames>(engine, ctx.pictures());
    engine.SetRenderer(replay->windowFrames.get());
}

// The two numbers bound the argument count, and the handlers index a[0] and a[1] relying on the
// lower one. 1 << 20 stands for practically no limit, for steps that carry free text or long
// lists.
constexpr StepVerb kReplay[] = {
    {"recording", 0, 8, Opening},
    {"seed", 0, 8, Opening},
    {"screen", 0, 8, Opening},
    {"start", 0, 8, Opening},
    {"saved-game", 0, 1 << 20, Opening},
    {"game-service", 0, 1 << 20, Opening},
    {"at", 1, 1, At},
    {"pointer", 3, 4, Pointer},
    {"key-down", 1, 1, KeyStep<T::KEY_DOWN>},
    {"key-up", 1, 1, KeyStep<T::KEY_UP>},
    {"resize", 2, 2, Resize},
    {"close", 0, 0, Close},
    {"installed", 2, 2, Installed},
    {"http-answer", 2, 3, HttpAnswer},
    {"url-opens", 1, 1, UrlOpens},
    {"date", 0, 1 << 20, Date},
    {"expect", 2, 1 << 20, Expect, true},
    {"digests", 2, 1 << 20, Digests, true},
    {"verdict", 0, 0, Verdict, true},
};

} // namespace

StepGroup ReplaySteps() { return {kReplay, SetUp}; }

} // namespace app
