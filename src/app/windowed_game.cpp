// SPDX-License-Identifier: MIT
#include "app/windowed_game.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>
#include <fstream>
#include <iostream>

#include "app/session_recorder.h"
#include "app/window_services.h"
#include "content/scenes.h"
#include "content/services_builder.h"
#include "engine/core/engine.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/video/sdl_window.h"
#include "platform/game_services/local_game_service.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include "app/driver_steps.h"
#include "app/state_dump.h"
#endif

namespace app {

namespace {

// The driver's frame: the window plays in the time the headless driver counts, so a recorded session
// replays to the same frame.
constexpr double kFrame = 1.0 / 60.0;

#if defined(__EMSCRIPTEN__)
// The page's side of the loop (Module.tbPage, web/page.js): whether it asked for the live game's state,
// and each frame's work time with that state when it did.
EM_JS(int, tb_web_state_wanted, (), { return Module.tbPage && Module.tbPage.stateWanted() ? 1 : 0; });
EM_JS(void, tb_web_frame_done, (double workMs, const char* state), {
    if (Module.tbPage) Module.tbPage.frameDone(workMs, state ? UTF8ToString(state) : null);
});
// A start that failed: the page says why instead of showing a blank canvas.
EM_JS(void, tb_web_start_failed, (const char* why), {
    if (Module.tbPage) Module.tbPage.startFailed(UTF8ToString(why));
});
// Hands control back to the browser until its next animation frame (the canvas shows what was drawn, the
// input events queue up) and returns its time in milliseconds.
EM_ASYNC_JS(double, tb_web_next_frame, (), {
    return await new Promise((resolve) => requestAnimationFrame(resolve));
});

// The browser's frame loop. Each frame is the driver's 1/60 s, so the page runs one per 1/60 s of real
// time whatever the display's rate (two at most when it lags, none on the extra frames of a faster
// display). The page reads the state between frames only: a call into the program while it waits for a
// save would find it suspended.
void RunInPage(engine::Engine& engine, engine::SdlWindow& view) {
    constexpr double kFrameMs = kFrame * 1000, kEarlyMs = 4, kMaxBehindMs = 100;
    double due = 0;
    for (double now = tb_web_next_frame();; now = tb_web_next_frame()) {
        if (due == 0 || now - due > kMaxBehindMs) due = now;
        for (int steps = 0; steps < 2 && now >= due - kEarlyMs; ++steps, due += kFrameMs) {
            const double start = emscripten_get_now();
            if (!view.Step()) return;
            const double work = emscripten_get_now() - start;
            std::string state;
            if (tb_web_state_wanted()) state = ToLine(DumpState(engine));
            tb_web_frame_done(work, state.empty() ? nullptr : state.c_str());
        }
    }
}
#endif

// Says why the game cannot start, on standard error and, in the browser, in the page. Returns 1.
int StartFailed(const std::string& why) {
    std::cerr << why << "\n";
#if defined(__EMSCRIPTEN__)
    tb_web_start_failed(why.c_str());
#endif
    return 1;
}

std::string SaveFolder() {
    // The same call gives the right folder on Android.
    char* path = SDL_GetPrefPath("Tinbounce", "Tinbounce");
    std::string folder = path ? path : "";
    SDL_free(path);
    return folder;
}

/// The picture that goes with a recording: beside it, with the extension .png.
std::string PictureOf(const std::string& script) {
    std::filesystem::path picture(script);
    picture.replace_extension(picture.extension() == ".png" ? ".png.png" : ".png");
    return picture.string();
}

std::string Heading(const char* how) {
    return std::string("# A Tinbounce session recorded in the window (") + how + "), " + LocalDateText() +
           ".\n# Replay: tinbounce --headless --script FILE; its last line prints the verdict.\n";
}

/// Writes the recording and a picture of its last frame; false with `error` set when it cannot.
bool WriteRecording(SessionRecorder& recorder, engine::SdlWindow& view, engine::Engine& engine,
                    const std::string& path, const char* how, std::string& error) {
    const std::string script = recorder.Script(Heading(how));
    if (script.empty()) {
        error = "the session is longer than a recording keeps; start the game again to record";
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << script;
    out.close();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    // The state is as the last frame left it: drawing it again gives that frame's picture.
    if (view.CaptureScreenshot(PictureOf(path)) && engine.renderer()) engine.renderer()->Render();
    return true;
}

/// The F9 recording's file: in the data folder, named by the time it was saved.
std::string RecordingPath(const std::string& dataDir) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(dataDir) / "recordings";
    std::filesystem::create_directories(folder, ec);
    const std::string date = LocalDateText(); // "YYYY-MM-DD HH:MM"
    std::string stamp = date.substr(0, 10) + "-" + date.substr(11, 2) + date.substr(14, 2);
    std::filesystem::path path = folder / ("session-" + stamp + ".tbs");
    for (int n = 2; std::filesystem::exists(path, ec); ++n)
        path = folder / ("session-" + stamp + "-" + std::to_string(n) + ".tbs");
    return path.string();
}

/// What each frame of the window costs, and how much of it keeping the session's recording takes: the
/// engine's frame (update and drawing) with the recorder's work before and after it, pacing left out.
class FrameTimes {
public:
    using Clock = std::chrono::steady_clock;
    void FrameStarts() { start_ = Clock::now(); }
    void RecorderDone() { recorder_ = Clock::now() - start_; }
    void RecorderStarts() { afterFrame_ = Clock::now(); }
    void FrameEnds() {
        const Clock::time_point end = Clock::now();
        const Clock::duration recorder = recorder_ + (end - afterFrame_);
        if (frames_.size() >= kKept) return;
        frames_.push_back(Ms(end - start_));
        withoutRecorder_.push_back(Ms(end - start_ - recorder));
    }
    /// "Frame time over N frames: median X ms, Y ms without keeping the recording", or "" before any frame.
    std::string Summary() {
        if (frames_.empty()) return {};
        char text[160];
        std::snprintf(text, sizeof text, "Frame time over %zu frames: median %.3f ms, %.3f ms without keeping the recording",
                      frames_.size(), Median(frames_), Median(withoutRecorder_));
        return text;
    }

private:
    static constexpr size_t kKept = 1u << 20; // about five hours of frames
    static float Ms(Clock::duration d) { return std::chrono::duration<float, std::milli>(d).count(); }
    static double Median(std::vector<float>& v) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    }
    Clock::time_point start_, afterFrame_;
    Clock::duration recorder_{};
    std::vector<float> frames_, withoutRecorder_;
};

} // namespace

int RunWindowed(const WindowedOptions& options) {
    engine::EngineConfig config;
    config.dataDir = options.dataDir.empty() ? SaveFolder() : options.dataDir;
    if (config.dataDir.empty()) std::cerr << "No folder for saved games: progress will not be kept\n";
    engine::Engine engine(config);
    RecordingStart start;
    start.seed = config.seed;
    // As the game loaded them, before anything could change them.
    start.savedGame = engine.prefs().values();
    if (const std::string& data = engine.platform().app().dataDir; !data.empty()) {
        bool present = false;
        start.gameService = ReadStoreCopy(data, engine::LocalGameService::kFileName,
                                          engine::LocalGameService::FileFormat(), present);
    }
    if (auto mixer = engine::SdlMixerBackend::Open(engine.log()))
        engine.audio().SetBackend(std::move(mixer));
    else
        engine.audio().SetDeviceMissing(true); // the speaker shows it: sound is off on this machine

    engine::WindowConfig window;
    window.width = options.width;
    window.height = options.height;
    window.fullscreen = options.fullscreen;
    window.fixedFrameSeconds = kFrame;
    engine::SdlWindow view(engine, window);
    if (!view.Open()) return StartFailed("Cannot open a window (no display?). Try: tinbounce --headless --script FILE");
    // A player's first start asks for consent before play.
    content::ServicesOptions::showConsentWhenMissing() = true;
    // The kick game opens with the splash; another play style's scene opens at once.
    const int named = content::SceneByName(options.scene);
    const bool splash = options.scene == "kick" || named < 0;
    start.scene = named < 0 ? "kick" : options.scene;
    start.splash = splash;
    start.privacy = true;
    start.width = engine.screenWidth();
    start.height = engine.screenHeight();

    // The whole session is kept from here on, so F9 can save it at any moment: a replay has to start where
    // the game started. It costs a digest of the state per frame.
    SessionRecorder recorder(engine, start);
    RecordWindowServices(engine, recorder);
    bool recordingByKey = false;
    FrameTimes times;
    view.SetHooks({[&] {
                       times.FrameStarts();
                       recorder.BeforeFrame();
                       times.RecorderDone();
                   },
                   [&] {
                       times.RecorderStarts();
                       recorder.AfterFrame();
                       times.FrameEnds();
                   },
                   [&] {
                       if (!recordingByKey) {
                           recordingByKey = true;
                           recorder.Note("F9: the player started recording here, after frame " +
                                         std::to_string(engine.time().frameCount()));
                           view.SetTitle("Tinbounce - recording (F9 stops and saves)");
                           engine.log().Write(engine::LogLevel::INFO, "Recording the session: F9 stops and saves");
                           return;
                       }
                       recordingByKey = false;
                       std::string error;
                       const std::string data = engine.platform().app().dataDir;
                       const std::string path = data.empty() ? std::string() : RecordingPath(data);
                       if (path.empty()) error = "there is no data folder to save it in";
                       if (!path.empty() && WriteRecording(recorder, view, engine, path, "F9", error)) {
                           view.SetTitle("Tinbounce - recorded: " + path);
                           engine.log().Write(engine::LogLevel::INFO, "Recorded the session to " + path +
                                                                          " (and a picture of its end beside it)");
                       } else {
                           view.SetTitle("Tinbounce - not recorded: " + error);
                           engine.log().Write(engine::LogLevel::WARNING, "Cannot record the session: " + error);
                       }
                   }});

    // The scene build asks for its sounds one by one; made together first, they cost a fraction.
    engine.resources().PrepareClips();
    if (std::string error;
        !content::StartGame(engine, splash ? content::kSplashScene : named, error, options.contentDir))
        return StartFailed("Cannot build the game: " + error);
    recorder.Started();
#if defined(__EMSCRIPTEN__)
    RunInPage(engine, view);
#else
    while (view.Step()) {
    }
#endif
    int status = 0;
    if (!options.recordFile.empty()) {
        std::string error;
        if (WriteRecording(recorder, view, engine, options.recordFile, "--record", error)) {
            std::cerr << "Recorded the session to " << options.recordFile << "\n";
        } else {
            std::cerr << "Cannot record the session: " << error << "\n";
            status = 1;
        }
    }
    if (const std::string said = times.Summary(); !said.empty()) engine.log().Write(engine::LogLevel::INFO, said);
    engine.Shutdown();
    return status;
}

} // namespace app
