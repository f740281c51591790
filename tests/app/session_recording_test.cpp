// SPDX-License-Identifier: MIT
// A session recorded as the window records it (the recorder on the engine's input and around each frame,
// the window's frame of 1/60 s), without a window: its recording replays headless to the same state, tells
// a changed game apart at the first frame that differs, holds no secret and no path of the player's, and
// a damaged copy of it is a malformed script, never a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/driver_steps.h"
#include "app/recording_format.h"
#include "app/session_recorder.h"
#include "app/window_frames.h"
#include "app/window_services.h"
#include "content/scenes.h"
#include "content/services_builder.h"
#include "e2e/e2e_support.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/video/offscreen_renderer.h"
#include "platform/game_services/local_game_service.h"
#include "platform/network/fake_network_reachability.h"
#include "platform/url/fake_url_opener.h"
#include "test_support.h"

namespace {

using engine::InputEvent;
using T = InputEvent::Type;

/// What the player does, frame by frame: a press or release at a point, or a tap on a named element.
struct Act {
    int frame;
    T type;
    float x = 270, y = 700;
    std::string element; // not empty: the centre of this element, as laid out then
    float wheel = 0;      // a wheel's notches, for T::POINTER_WHEEL
};

/// The centre of the first active element of that name.
bool CentreOf(engine::Engine& engine, const std::string& name, engine::Vec2& at) {
    engine.ui().UpdateLayout();
    for (engine::RectTransform* rt : engine.scenes().FindObjectsOfType<engine::RectTransform>()) {
        if (rt->object().name() != name || !rt->object().activeInHierarchy()) continue;
        const engine::UiRect r = rt->screenRect();
        at = {r.x + r.width / 2, r.y + r.height / 2};
        return true;
    }
    return false;
}

struct Recorded {
    std::string script;
    std::string dump; // the state after the last frame, as the replay prints it
};

/// Plays `acts` over `frames` frames as the window does, with the recorder on, and hands back the
/// recording. The saved game starts as `data` holds it; the outside world is offline and opens nothing.
Recorded RecordSession(const std::string& scene, const std::string& data, const std::vector<Act>& acts, int frames) {
    content::ServicesOptions::showConsentWhenMissing() = false;
    engine::EngineConfig config = testing_support::QuietConfig();
    config.dataDir = data;
    config.screenWidth = 540;
    config.screenHeight = 960;
    engine::Engine engine(config);
    app::RecordingStart start;
    start.seed = config.seed;
    start.savedGame = engine.prefs().values();
    bool present = false;
    start.gameService = app::ReadStoreCopy(data, engine::LocalGameService::kFileName,
                                           engine::LocalGameService::FileFormat(), present);
    start.scene = scene;
    start.width = config.screenWidth;
    start.height = config.screenHeight;
    app::SessionRecorder recorder(engine, start);
    engine::PlatformServices& platform = engine.platform();
    auto offline = std::make_unique<engine::FakeNetworkReachability>();
    offline->Set(engine::Reachability::NOT_REACHABLE);
    platform.SetReachability(std::move(offline));
    platform.SetUrls(std::make_unique<app::RecordedUrlOpener>(std::make_unique<engine::FakeUrlOpener>(), recorder));
    auto service = std::make_unique<engine::LocalGameService>(engine.log(), data);
    service->SetClock([&recorder] {
        recorder.Date("2026-03-04 05:06");
        return std::string("2026-03-04 05:06");
    });
    platform.SetGameServices(std::move(service));
    // Laid out in every frame as the window does; drawn only when a picture is asked for (a share).
    engine::OffscreenRenderer pictures(engine);
    app::WindowFrames layout(engine, pictures);
    engine.SetRenderer(&layout);
    std::string error;
    EXPECT_TRUE(content::StartGame(engine, content::SceneByName(scene), error)) << error;
    recorder.Started();
    for (int frame = 0; frame < frames && !engine.quitRequested(); ++frame) {
        for (const Act& act : acts) {
            if (act.frame != frame) continue;
            engine::Vec2 at{act.x, act.y};
            if (!act.element.empty()) {
                EXPECT_TRUE(CentreOf(engine, act.element, at)) << act.element;
            }
            engine.input().Push({T::POINTER_MOVE, at});
            engine::InputEvent e{act.type, at};
            e.wheel = act.wheel;
            engine.input().Push(e);
        }
        recorder.BeforeFrame();
        engine.Frame(1.0 / 60.0);
        recorder.AfterFrame();
    }
    Recorded r{recorder.Script("# recorded by a test\n"), app::ToLine(app::RecordedDump(engine))};
    engine.Shutdown();
    return r;
}

e2e::ScriptRun Replay(const std::string& script, const std::string& contentDir = "") {
    app::HeadlessOptions options;
    options.contentDir = contentDir;
    return e2e::RunText(script, options);
}

nlohmann::json VerdictOf(const e2e::ScriptRun& run) {
    for (const auto& line : run.lines)
        if (line.is_object() && line.contains("verdict")) return line;
    return {};
}

/// A press held `seconds` from `frame`, then released.
std::vector<Act> Hold(int frame, double seconds) {
    return {{frame, T::POINTER_DOWN, 270, 700, {}}, {frame + static_cast<int>(seconds * 60), T::POINTER_UP, 270, 700, {}}};
}

std::vector<Act> Join(std::vector<Act> a, const std::vector<Act>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

/// The kick game: a hold that scores, a short one that misses, the shop opened, scrolled by the wheel and
/// shut, the mode changed.
std::vector<Act> KickActs() {
    std::vector<Act> acts = Join(Hold(30, 3.2), Hold(560, 0.4));
    for (const auto& [frame, name] : std::vector<std::pair<int, std::string>>{
             {900, "btn_shop"}, {960, "btn_back"}, {1020, "btn_mode"}}) {
        acts.push_back({frame, T::POINTER_DOWN, 0, 0, name});
        acts.push_back({frame + 1, T::POINTER_UP, 0, 0, name});
    }
    acts.push_back({930, T::POINTER_WHEEL, 0, 0, "list", -6});
    return acts;
}

struct SessionCase {
    const char* scene;
    std::vector<Act> acts;
    int frames;
};
// A failure names the case, not its bytes.
void PrintTo(const SessionCase& c, std::ostream* os) {
    *os << c.scene << " (" << c.acts.size() << " inputs over " << c.frames << " frames)";
}

class RecordedSessionTest : public testing::TestWithParam<SessionCase> {};

TEST_P(RecordedSessionTest, ReplaysToTheSameLastFrameByteForByte) {
    e2e::DataDir data;
    const SessionCase& c = GetParam();
    const Recorded recorded = RecordSession(c.scene, data.path(), c.acts, c.frames);
    ASSERT_FALSE(recorded.script.empty());
    const e2e::ScriptRun run = Replay(recorded.script);
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(VerdictOf(run).value("verdict", ""), "same") << VerdictOf(run).dump();
    EXPECT_EQ(VerdictOf(run).value("checked_frames", 0), c.frames);
    // The replay's own dump of its last frame, the line before the verdict, as printed.
    std::vector<std::string> printed;
    std::istringstream out(run.out);
    for (std::string line; std::getline(out, line);) printed.push_back(line);
    ASSERT_GE(printed.size(), 2u);
    EXPECT_EQ(printed[printed.size() - 2], recorded.dump);
}

INSTANTIATE_TEST_SUITE_P(Scenes, RecordedSessionTest,
                         testing::Values(SessionCase{"kick", KickActs(), 1100},
                                         SessionCase{"runner", Join(Hold(20, 0.1), Hold(80, 0.1)), 400},
                                         SessionCase{"bottle", Join(Hold(20, 0.6), Hold(300, 0.3)), 560}),
                         [](const auto& param) { return std::string(param.param.scene); });

TEST(RecordedSessionTest, TheKickSessionScoresMissesAndChangesMode) {
    // What the replay above is worth: the session it checks did score, miss and change mode.
    e2e::DataDir data;
    const Recorded recorded = RecordSession("kick", data.path(), KickActs(), 1100);
    const nlohmann::json end = nlohmann::json::parse(recorded.dump);
    EXPECT_EQ(end["coins"], 1) << "one coin for the score";
    EXPECT_EQ(end["mode"], 1);
    EXPECT_EQ(end["shown"]["shop"], false);
    EXPECT_NE(recorded.script.find("\npointer wheel "), std::string::npos) << "the shop was scrolled by the wheel";
}

TEST(RecordedSessionTest, AChangedGameIsToldApartAtTheFirstFrameThatDiffers) {
    e2e::DataDir data, content;
    const Recorded recorded = RecordSession("kick", data.path(), KickActs(), 1100);
    // The same content, but a heavier can: it flies otherwise from the moment it is kicked (frame 30 + 192).
    std::filesystem::copy(std::string(TB_ASSETS_DIR) + "/content", content.path(),
                          std::filesystem::copy_options::recursive);
    const std::string playfield = content.path() + "/playfield.json";
    std::ifstream in(playfield);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const size_t at = text.find("\"mass\": 4.3,");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 12, "\"mass\": 5.2,");
    std::ofstream(playfield, std::ios::trunc) << text;

    const e2e::ScriptRun same = Replay(recorded.script, content.path());
    const nlohmann::json verdict = VerdictOf(same);
    ASSERT_EQ(same.exit, 0) << same.err;
    EXPECT_EQ(verdict.value("verdict", ""), "differs") << verdict.dump();
    const int first = verdict.value("first_frame", 0);
    EXPECT_GT(first, 30 + 192) << "the can rests the same until it is kicked";
    EXPECT_LT(first, 560) << "and flies otherwise before the next hold";
    EXPECT_FALSE(verdict["different_keys"].empty());
}

TEST(RecordedSessionTest, ACutRecordingReplaysAndSaysItDiffers) {
    // A person cutting a recording down (here: the scoring release taken out) gets a verdict, not an error.
    e2e::DataDir data;
    std::string script = RecordSession("kick", data.path(), KickActs(), 1100).script;
    const size_t release = script.find("pointer up 270 700\n");
    ASSERT_NE(release, std::string::npos);
    script.erase(release, std::string("pointer up 270 700\n").size());
    const e2e::ScriptRun run = Replay(script);
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(VerdictOf(run).value("verdict", ""), "differs");
}

TEST(RecordedSessionTest, HoldsNoSecretAndNoPathOfThePlayers) {
    e2e::DataDir data;
    {
        // A saved game that holds credentials, as a service's sign-in might keep them.
        engine::EngineConfig config = testing_support::QuietConfig();
        config.dataDir = data.path();
        engine::Engine engine(config);
        engine.prefs().SetString("service_token", "tok-4f1c9a");
        engine.prefs().SetString("Password", "hunter2-secret");
        engine.prefs().SetInt("Hit", 40);
        engine.prefs().Save();
    }
    // Sharing writes a picture into the data folder and opens it there.
    const Recorded recorded =
        RecordSession("kick", data.path(), {{20, T::POINTER_DOWN, 0, 0, "btn_share"}, {21, T::POINTER_UP, 0, 0, "btn_share"}}, 90);
    for (const char* leak : {"tok-4f1c9a", "hunter2-secret", "service_token", "Password"})
        EXPECT_EQ(recorded.script.find(leak), std::string::npos) << leak;
    EXPECT_EQ(recorded.script.find(data.path()), std::string::npos) << "the data folder's path";
    EXPECT_NE(recorded.script.find("saved-game int \"Hit\" 40"), std::string::npos) << "the rest of the saved game";
    EXPECT_NE(recorded.script.find("file://<data>/"), std::string::npos) << "the shared picture's address";
    // Every address outside the web is the data folder's, written relative to it.
    for (size_t at = recorded.script.find("file://"); at != std::string::npos;
         at = recorded.script.find("file://", at + 1))
        EXPECT_EQ(recorded.script.compare(at, 14, "file://<data>/"), 0) << recorded.script.substr(at, 60);
    const e2e::ScriptRun run = Replay(recorded.script);
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(VerdictOf(run).value("verdict", ""), "same") << VerdictOf(run).dump();
}

// ---- damaged and hand-edited recordings

/// A short recording with one of each kind of line, kept small so each damage below is easy to see.
std::string SmallRecording() {
    e2e::DataDir data;
    return RecordSession("kick", data.path(), Hold(10, 0.5), 70).script;
}

/// The 1-based number of the first line that starts with `prefix`.
int LineOf(const std::string& script, const std::string& prefix) {
    std::istringstream in(script);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
        if (line.rfind(prefix, 0) == 0) return n;
    return 0;
}

/// The script with its line `n` replaced by `text`.
std::string WithLine(const std::string& script, int n, const std::string& text) {
    std::istringstream in(script);
    std::string line, out;
    for (int i = 1; std::getline(in, line); ++i) out += (i == n ? text : line) + "\n";
    return out;
}

struct Damage {
    const char* name;
    const char* line;   // the line it damages: the first that starts so
    const char* with;   // what takes its place
};
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name << ": '" << d.line << "...' as '" << d.with << "'"; }

class DamagedRecordingTest : public testing::TestWithParam<Damage> {};

TEST_P(DamagedRecordingTest, IsAMalformedScriptNamingTheLine) {
    const std::string script = SmallRecording();
    const Damage& d = GetParam();
    const int n = LineOf(script, d.line);
    ASSERT_GT(n, 0) << d.line;
    const e2e::ScriptRun run = Replay(WithLine(script, n, d.with));
    EXPECT_EQ(run.exit, 2) << run.out;
    EXPECT_EQ(run.err.rfind("script line " + std::to_string(n) + ": ", 0), 0u) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DamagedRecordingTest,
    testing::Values(Damage{"another_format", "recording ", "recording 2"},
                    Damage{"seed_not_a_number", "seed ", "seed one"},
                    Damage{"seed_negative", "seed ", "seed -1"},
                    Damage{"screen_of_nothing", "screen ", "screen 0 960"},
                    Damage{"start_elsewhere", "start ", "start golf"},
                    Damage{"saved_game_cut", "saved-game ", "saved-game int \"Hit"},
                    Damage{"saved_game_int_too_big", "saved-game ", "saved-game int \"Hit\" 99999999999"},
                    Damage{"saved_game_unquoted_key", "saved-game ", "saved-game int Hit 3"},
                    Damage{"at_backwards", "at 30", "at 5"},
                    Damage{"at_not_a_frame", "at 30", "at thirty"},
                    Damage{"at_for_ever", "at 30", "at 9223372036854775807"},
                    Damage{"pointer_without_a_point", "pointer down", "pointer down 270"},
                    Damage{"pointer_far_off", "pointer down", "pointer down 270 1e30"},
                    Damage{"pointer_not_a_number", "pointer down", "pointer down 270 nan"},
                    Damage{"wheel_without_its_turn", "pointer down", "pointer wheel 270 480"},
                    Damage{"wheel_turned_too_far", "pointer down", "pointer wheel 270 480 1e9"},
                    Damage{"press_with_a_turn", "pointer down", "pointer down 270 480 3"},
                    Damage{"digest_not_hex", "digests ", "digests 1 zzzzzzzz"},
                    Damage{"digest_cut", "digests ", "digests 1 80ce"},
                    Damage{"expect_not_json", "expect coins", "expect coins {"},
                    Damage{"opening_after_play", "pointer down", "seed 4"},
                    Damage{"unknown_step", "pointer up", "pointer sideways 1 2"},
                    Damage{"bytes_of_nothing", "at 30", "\x01\xff\x7f garbage"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(DamagedRecordingTest, CutAnywhereItNeverCrashes) {
    // A recording cut at any byte (a download that stopped) either still replays or is malformed.
    const std::string script = SmallRecording();
    for (size_t cut = 0; cut < script.size(); cut += 89) {
        const e2e::ScriptRun run = Replay(script.substr(0, cut));
        EXPECT_TRUE(run.exit == 0 || run.exit == 2) << "cut at " << cut << ": " << run.exit << " " << run.err;
        if (run.exit == 2) {
            EXPECT_EQ(run.err.rfind("script line ", 0), 0u) << run.err;
        }
    }
}

TEST(WhereStepTest, GivesTheRectThatAPointerAtItsCentrePresses) {
    app::HeadlessOptions options;
    options.screenWidth = 540;
    options.screenHeight = 960;
    const e2e::ScriptRun where = e2e::RunText("where btn_shop\nwhere no_such_element\n", options);
    ASSERT_EQ(where.exit, 0) << where.err;
    ASSERT_EQ(where.lines.size(), 2u);
    const nlohmann::json& shop = where.lines[0];
    ASSERT_EQ(shop["found"], true) << shop.dump();
    EXPECT_GT(shop["w"].get<double>(), 0);
    EXPECT_LE(shop["x"].get<double>() + shop["w"].get<double>(), 540);
    EXPECT_EQ(where.lines[1], nlohmann::json({{"where", "no_such_element"}, {"found", false}}));

    // A recording's pointer steps at that point open the shop, as the player's click in the window does.
    const std::string at = app::NumberText(shop["x"].get<float>() + shop["w"].get<float>() / 2) + " " +
                           app::NumberText(shop["y"].get<float>() + shop["h"].get<float>() / 2);
    const e2e::ScriptRun click = e2e::RunText(
        "pointer move " + at + "\npointer down " + at + "\npointer up " + at + "\nframes 30\ndump\n", options);
    ASSERT_EQ(click.exit, 0) << click.err;
    EXPECT_EQ(click.dumps().back()["shown"]["shop"], true);
}

} // namespace
