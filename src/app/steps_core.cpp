// SPDX-License-Identifier: MIT
// The driver's own steps: the play control, time, the device's keys and app events, the saved game,
// dumps, the log, clicks and screenshots.
#include <cmath>
#include <ostream>

#include <nlohmann/json.hpp>

#include "app/driver_steps.h"
#include "app/recording_format.h"
#include "app/replay_state.h"
#include "app/state_dump.h"
#include "app/ui_dump.h"
#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/video/offscreen_renderer.h"
#include "gameplay/game_scene.h"

namespace app {

namespace {

using T = engine::InputEvent::Type;

/// A pointer in the middle of the play control; the next frame's input phase hands it to the UI.
void Point(StepContext& ctx, T type) {
    engine::Engine& e = ctx.engine();
    // The middle of the screen is the fallback, kept when there is no PlayControl or it has no
    // RectTransform. A 1080 by 1920 screen gives (540, 960).
    engine::Vec2 at{static_cast<float>(ctx.options().screenWidth) / 2,
                    static_cast<float>(ctx.options().screenHeight) / 2};
    if (engine::SceneObject* play = e.scenes().Find("PlayControl"))
        if (auto* rt = play->GetComponent<engine::RectTransform>()) at = rt->screenRect().center();
    e.input().Push({type, at});
}

// Only queues the event and runs no frame. To hold the control, a script puts wait or frames
// between press and release; otherwise one frame gets both.
StepResult Press(StepContext& ctx, const StepArgs&) {
    Point(ctx, T::POINTER_DOWN);
    return StepResult::Ok();
}
StepResult Release(StepContext& ctx, const StepArgs&) {
    // The point is worked out again here, so a control that moved during the hold is released at
    // its new place.
    Point(ctx, T::POINTER_UP);
    return StepResult::Ok();
}

StepResult Wait(StepContext& ctx, const StepArgs& a) {
    double secs = 0;
    // Reading a[0] unchecked relies on the verb table, which gives wait exactly one argument.
    if (!ParseSeconds(a[0], secs)) return StepResult::Malformed("wait takes seconds from 0 to 1000000");
    return StepResult::Running(ctx.Frames(FramesOf(secs)));
}

StepResult FramesStep(StepContext& ctx, const StepArgs& a) {
    long long count = 0;
    // The parse must succeed before count is compared. The message spells the limit out, so it has
    // to change together with kMaxStepFrames.
    if (!ParseInt(a[0], count) || count < 0 || count > kMaxStepFrames)
        return StepResult::Malformed("frames takes a count from 0 to 60000000");
    return StepResult::Running(ctx.Frames(count));
}

// False when there is no game scene, in which case until-judged runs to its limit.
bool Judged() {
    auto* gs = game::GameScene::instance;
    return gs && gs->m_ekState == game::KGAME_STATE::RESULT;
}

// Runs one frame at a time so that it stops on the very frame that brings the result. If the
// result already stands, no frame runs.
StepResult UntilJudged(StepContext& ctx, const StepArgs& a) {
    double limit = 20;
    if (!a.empty() && !ParseSeconds(a[0], limit)) return StepResult::Malformed("until-judged takes seconds from 0 to 1000000");
    const long long maxFrames = FramesOf(limit);
    for (long long i = 0; i < maxFrames && !Judged(); ++i)
        if (!ctx.Frames(1)) return StepResult::Quit();
    // Asks again because the loop also ends at the limit, and the last allowed frame may have
    // brought the result. Running out of time is an answer, not an error: it prints false and the
    // script goes on.
    ctx.out() << (Judged() ? R"({"judged":true})" : R"({"judged":false})") << "\n";
    return StepResult::Ok();
}

StepResult Key(StepContext& ctx, const StepArgs& a) {
    if (a[0] != "back") return StepResult::Malformed("key takes back");
    // Both events are queued together, so the next frame receives a complete key stroke.
    ctx.engine().input().Push({T::KEY_DOWN, {}, engine::Key::BACK});
    ctx.engine().input().Push({T::KEY_UP, {}, engine::Key::BACK});
    return StepResult::Ok();
}

// The event type is a template parameter, so each instance is a plain function that fits the verb
// table without a wrapper of its own.
template <T type> StepResult AppEvent(StepContext& ctx, const StepArgs&) {
    ctx.engine().input().Push({type});
    return StepResult::Ok();
}

// A click that lands prints nothing, and the step succeeds either way.
StepResult Click(StepContext& ctx, const StepArgs& a) {
    // A name that matches no active button is reported, never silently ignored.
    if (!ctx.Click(a[0]))
        ctx.out() << ToLine(nlohmann::json({{"click", a[0]}, {"found", false}})) << "\n";
    return StepResult::Ok();
}

StepResult Screenshot(StepContext& ctx, const StepArgs& a) {
    std::string why;
    // A failed write doesn't fail the step; it shows as ok false, with the reason under "error".
    const bool ok = ctx.pictures().WritePngNow(a[0], &why);
    nlohmann::json answer = {{"screenshot", a[0]}, {"ok", ok}};
    if (!ok) answer["error"] = why;
    ctx.out() << ToLine(answer) << "\n";
    return StepResult::Ok();
}

StepResult Pref(StepContext& ctx, const StepArgs& a) {
    long long value = 0;
    // The range is checked while the value is still 64 bits wide, so 2147483648 is refused here
    // and never reaches the cast to int.
    if (!ParseInt(a[1], value) || value < INT32_MIN || value > INT32_MAX)
        return StepResult::Malformed("pref takes a key and a 32-bit integer");
    ctx.engine().prefs().SetInt(a[0], static_cast<int>(value));
    ctx.engine().prefs().Save();
    return StepResult::Ok();
}

StepResult Dump(StepContext& ctx, const StepArgs& a) {
    // Past this check, a non-empty argument list can only mean ui, which is all the later test
    // looks at.
    if (!a.empty() && a[0] != "ui") return StepResult::Malformed("dump takes nothing, or ui");
    // A recording's replay writes the data folder's addresses as its checks do, relative to the folder.
    const bool recording = ctx.replay() && ctx.replay()->recording;
    // RecordedDump also supplies the expect lines of a recording, so a replay's dump can be set
    // beside them key by key.
    nlohmann::ordered_json j = recording ? RecordedDump(ctx.engine()) : DumpState(ctx.engine());
    // The texts and controls on screen, as drawn: long, so only when asked for.
    if (!a.empty())
        j["ui"] = DumpUi(VisibleUiOf(ctx.pictures(), ctx.engine().screenWidth(), ctx.engine().screenHeight()));
    ctx.out() << ToLine(j) << "\n";
    return StepResult::Ok();
}

StepResult Prefs(StepContext& ctx, const StepArgs&) {
    ctx.out() << ToLine(DumpPrefs(ctx.engine())) << "\n";
    return StepResult::Ok();
}

StepResult Log(StepContext& ctx, const StepArgs&) {
    // Starts as an array so that an empty log prints [].
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    for (const auto& e : ctx.engine().log().TakeSinceMark())
        lines.push_back({{"level", engine::LogLevelName(e.level)}, {"text", e.text}});
    ctx.out() << ToLine(lines) << "\n";
    return StepResult::Ok();
}

// The two numbers are the fewest and the most arguments. The step functions index their arguments
// relying on them, so lowering a minimum needs a check in the function. The trailing true marks
// the two verbs whose functions call ctx.pictures().
constexpr StepVerb kCore[] = {
    {"press", 0, 0, Press},
    {"release", 0, 0, Release},
    {"wait", 1, 1, Wait},
    {"frames", 1, 1, FramesStep},
    {"until-judged", 0, 1, UntilJudged},
    {"key", 1, 1, Key},
    {"background", 0, 0, AppEvent<T::APP_PAUSE>},
    {"foreground", 0, 0, AppEvent<T::APP_RESUME>},
    {"focus-lost", 0, 0, AppEvent<T::FOCUS_LOST>},
    {"focus-gained", 0, 0, AppEvent<T::FOCUS_GAINED>},
    {"click", 1, 1, Click},
    {"screenshot", 1, 1, Screenshot, true},
    {"pref", 2, 2, Pref},
    {"dump", 0, 1, Dump, true},
    {"prefs", 0, 0, Prefs},
    {"log", 0, 0, Log},
};

} // namespace

// No setup function is needed here, unlike ConnectivitySteps, which passes one to install its
// fixed network.
StepGroup CoreSteps() { return {kCore, nullptr}; }

} // namespace app
