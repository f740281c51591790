// SPDX-License-Identifier: MIT
#include "app/headless_driver.h"

#include <cmath>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <vector>

#include "app/state_dump.h"
#include "engine/video/offscreen_renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_system.h"
#include "content/content_doc.h"
#include "content/scenes.h"
#include "engine/core/engine.h"
#include "gameplay/game_scene.h"

namespace app {

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Step {
    std::string verb;
    std::vector<std::string> args;
};

/// Splits a line into words, dropping everything from '#' on.
Step ParseLine(const std::string& line) {
    const std::string code = line.substr(0, line.find('#'));
    std::istringstream in(code);
    Step step;
    in >> step.verb;
    std::string word;
    while (in >> word) step.args.push_back(word);
    return step;
}

std::optional<double> ParseNumber(const std::string& text) {
    try {
        size_t used = 0;
        double v = std::stod(text, &used);
        if (used != text.size() || !std::isfinite(v)) return std::nullopt;
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<long long> ParseInt(const std::string& text) {
    try {
        size_t used = 0;
        long long v = std::stoll(text, &used);
        if (used != text.size()) return std::nullopt;
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

class Driver {
public:
    Driver(const HeadlessOptions& options, std::ostream& out, std::ostream& err)
        : options_(options), out_(out), err_(err), engine_(Config(options)), pictures_(engine_) {
        engine_.SetRenderer(&pictures_);
    }

    int Run(std::istream& script);

private:
    static engine::EngineConfig Config(const HeadlessOptions& o) {
        engine::EngineConfig c;
        c.seed = o.seed;
        c.dataDir = o.dataDir;
        c.logEcho = false; // the script reads the log with `log`
        c.screenWidth = o.screenWidth;
        c.screenHeight = o.screenHeight;
        return c;
    }

    /// Runs one frame; false once the game has quit.
    bool Frame() {
        engine_.Frame(kFrame);
        if (!engine_.quitRequested()) return true;
        out_ << R"({"quit":true})" << "\n";
        return false;
    }
    bool Frames(long long n) {
        for (long long i = 0; i < n; ++i)
            if (!Frame()) return false;
        return true;
    }
    int Malformed(int lineNo, const std::string& line, const std::string& why) {
        err_ << "script line " << lineNo << ": " << why << ": " << line << "\n";
        return 2;
    }
    void Press(engine::InputEvent::Type type);
    /// Clicks the active UI button on the object of this name; false when there is none.
    bool Click(const std::string& name);

    HeadlessOptions options_;
    std::ostream& out_;
    std::ostream& err_;
    engine::Engine engine_;
    // Draws only when a screenshot is asked for, so a long run pays nothing for pictures.
    engine::OffscreenRenderer pictures_;
};

void Driver::Press(engine::InputEvent::Type type) {
    // A pointer in the middle of the play control; the next frame's input phase hands it to the UI.
    engine::Vec2 at{float(options_.screenWidth) / 2, float(options_.screenHeight) / 2};
    if (engine::SceneObject* play = engine_.scenes().Find("PlayControl"))
        if (auto* rt = play->GetComponent<engine::RectTransform>()) at = rt->screenRect().center();
    engine_.input().Push({type, at});
}

bool Driver::Click(const std::string& name) {
    engine_.ui().UpdateLayout();
    for (engine::UiButton* button : engine_.scenes().FindObjectsOfType<engine::UiButton>()) {
        if (button->object().name() != name || !button->IsInteractable()) continue;
        button->InvokePointerDown();
        button->InvokeClick();
        return true;
    }
    return false;
}

int Driver::Run(std::istream& script) {
    content::RegisterScenes(engine_);
    try {
        engine_.scenes().LoadSceneNow(options_.splash ? content::kSplashScene : content::kGameScene);
    } catch (const content::ContentError& e) {
        err_ << "cannot build the game: " << e.what() << "\n";
        return 1;
    }
    // The first frame runs the scene's start-up, as on a phone before the player can touch anything.
    if (!Frame()) {
        engine_.Shutdown();
        return 0;
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(script, line)) {
        ++lineNo;
        const Step s = ParseLine(line);
        if (s.verb.empty()) continue;
        const size_t n = s.args.size();
        using T = engine::InputEvent::Type;
        bool running = true;
        if ((s.verb == "press" || s.verb == "release") && n == 0) {
            Press(s.verb == "press" ? T::POINTER_DOWN : T::POINTER_UP);
        } else if (s.verb == "wait" && n == 1) {
            auto secs = ParseNumber(s.args[0]);
            if (!secs || *secs < 0) return Malformed(lineNo, line, "wait takes seconds >= 0");
            running = Frames(std::llround(*secs / kFrame));
        } else if (s.verb == "frames" && n == 1) {
            auto count = ParseInt(s.args[0]);
            if (!count || *count < 0) return Malformed(lineNo, line, "frames takes a count >= 0");
            running = Frames(*count);
        } else if (s.verb == "until-judged" && n <= 1) {
            double limit = 20;
            if (n == 1) {
                auto secs = ParseNumber(s.args[0]);
                if (!secs || *secs < 0) return Malformed(lineNo, line, "until-judged takes seconds >= 0");
                limit = *secs;
            }
            const long long maxFrames = std::llround(limit / kFrame);
            bool judged = false;
            for (long long i = 0; i < maxFrames && running; ++i) {
                auto* gs = game::GameScene::instance;
                if (gs && gs->m_ekState == game::KGAME_STATE::RESULT) break;
                running = Frame();
            }
            auto* gs = game::GameScene::instance;
            judged = gs && gs->m_ekState == game::KGAME_STATE::RESULT;
            if (running) out_ << (judged ? R"({"judged":true})" : R"({"judged":false})") << "\n";
        } else if (s.verb == "key" && n == 1 && s.args[0] == "back") {
            engine_.input().Push({T::KEY_DOWN, {}, engine::Key::BACK});
            engine_.input().Push({T::KEY_UP, {}, engine::Key::BACK});
        } else if ((s.verb == "background" || s.verb == "foreground") && n == 0) {
            engine_.input().Push({s.verb == "background" ? T::APP_PAUSE : T::APP_RESUME});
        } else if ((s.verb == "focus-lost" || s.verb == "focus-gained") && n == 0) {
            engine_.input().Push({s.verb == "focus-lost" ? T::FOCUS_LOST : T::FOCUS_GAINED});
        } else if (s.verb == "click" && n == 1) {
            // A name that matches no active button is reported, never silently ignored.
            if (!Click(s.args[0])) out_ << nlohmann::json({{"click", s.args[0]}, {"found", false}}).dump() << "\n";
        } else if (s.verb == "screenshot" && n == 1) {
            const bool ok = pictures_.WritePngNow(s.args[0]);
            out_ << nlohmann::json({{"screenshot", s.args[0]}, {"ok", ok}}).dump() << "\n";
        } else if (s.verb == "pref" && n == 2) {
            auto value = ParseInt(s.args[1]);
            if (!value || *value < INT32_MIN || *value > INT32_MAX)
                return Malformed(lineNo, line, "pref takes a key and a 32-bit integer");
            engine_.prefs().SetInt(s.args[0], int(*value));
            engine_.prefs().Save();
        } else if (s.verb == "dump" && n == 0) {
            out_ << DumpState(engine_).dump() << "\n";
        } else if (s.verb == "prefs" && n == 0) {
            out_ << DumpPrefs(engine_).dump() << "\n";
        } else if (s.verb == "log" && n == 0) {
            nlohmann::ordered_json lines = nlohmann::ordered_json::array();
            for (const auto& e : engine_.log().TakeSinceMark())
                lines.push_back({{"level", engine::LogLevelName(e.level)}, {"text", e.text}});
            out_ << lines.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        } else {
            return Malformed(lineNo, line, "unknown or malformed step");
        }
        if (!running) {
            engine_.Shutdown();
            return 0;
        }
    }
    engine_.Shutdown();
    return 0;
}

} // namespace

int RunHeadless(const HeadlessOptions& options, std::istream& script, std::ostream& out, std::ostream& err) {
    Driver driver(options, out, err);
    return driver.Run(script);
}

} // namespace app
