// SPDX-License-Identifier: MIT
// The window's session recorder: keeps what decides the game (its start, each input at its frame, the
// outside world's answers) as a headless driver script that replays to the same state at the same frame.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/recording_format.h"

namespace engine {
class Engine;
struct HttpResponse;
struct InputEvent;
} // namespace engine

namespace app {

/// How the session began: the driver's opening steps are made of it.
struct RecordingStart {
    uint64_t seed = 1;
    int width = 0, height = 0;
    std::string scene = "kick"; // kick, bottle or runner
    bool splash = false;        // the scene is entered through the splash
    bool privacy = false;       // the consent panel shows when no consent is stored
    PrefValues savedGame;       // the saved game as the game loaded it
    PrefValues gameService;     // the game service's file, as it reads
};

class SessionRecorder {
public:
    /// Watches the engine's input from now on. The recorder must outlive neither the engine nor its input.
    SessionRecorder(engine::Engine& engine, RecordingStart start);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    /// The game has been built: what it was told so far belongs to its start.
    void Started();
    /// Around each frame (the window's hooks): a change of the screen or a closed window before it, the
    /// state's digest after it.
    void BeforeFrame();
    void AfterFrame();

    /// What the outside world answered the game in the frame being run (or, before the first, the start).
    void Online(bool online);
    void Installed(const std::string& packageId, bool installed);
    /// The answer to the request-th HTTP request (from 0, in the order they were made); `atStart` when it
    /// came at once, as the request was made.
    void HttpAnswer(size_t request, const engine::HttpResponse& response, bool atStart);
    void UrlOpens(bool opens);
    void Date(const std::string& date);
    /// A comment line at this point of the recording.
    void Note(const std::string& text);

    /// The recording: the heading (comment lines), its start, every step so far, then the checks of the
    /// state after the last frame and the verdict step. Empty once the session has outgrown the recorder.
    std::string Script(const std::string& heading) const;
    /// Whether the session outgrew what the recorder keeps (it then keeps nothing more).
    bool full() const { return full_; }

    /// What the recorder keeps at most, in bytes of script.
    static constexpr size_t kMaxBytes = 64u << 20;

private:
    void Input(const engine::InputEvent& event);
    void Add(std::string line);
    void Write(const std::string& line);
    void WriteAt(uint64_t frame);
    std::string DigestsLine() const;

    engine::Engine& engine_;
    RecordingStart start_;
    std::string startAnswers_; // what the game's build was answered
    std::string body_;
    std::vector<std::string> pending_; // steps before the frame about to run
    bool pendingMove_ = false;         // the last pending step is a move with the pointer up
    std::vector<std::string> digests_; // frames not yet in a digests line
    uint64_t digestsFrom_ = 1;
    uint64_t lastAt_ = UINT64_MAX;
    bool started_ = false;
    int width_, height_;
    bool pointerDown_ = false;
    bool online_ = false, opens_ = true;
    std::map<std::string, bool> installed_;
    std::string date_;
    bool full_ = false;
};

} // namespace app
