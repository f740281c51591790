// SPDX-License-Identifier: MIT
// The headless driver: runs the game scenes without a window in deterministic mode, one scripted step
// per line, printing what the script asks for. It is how end-to-end tests are written and how players'
// bug reports are replayed.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

namespace engine {
class Engine;
class OffscreenRenderer;
} // namespace engine

namespace app {

struct HeadlessOptions {
    std::string dataDir; // empty: the preference store stays in memory
    uint64_t seed = 1;
    int screenWidth = 1080, screenHeight = 1920;
    bool splash = false; // start in the splash scene, as the game does
    std::string appsDir; // desktop entries of the installed promoted games; empty: none installed
    std::string scene = "kick"; // the play style to start in: "kick", "bottle" or "runner"
    bool privacy = false; // show the consent panel when no consent is stored, as the window does
    std::string assetsDir; // the game's assets; empty: the packaged ones
    std::string contentDir; // the folder of the content documents; empty: the shipped ones
};

class Driver;

/// A headless run fed one script line at a time, with the running game at hand between lines (a test
/// that looks at the screen the way a player would). RunHeadless is Start, each line, then Finish.
class HeadlessSession {
public:
    HeadlessSession(const HeadlessOptions& options, std::ostream& out, std::ostream& err);
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    /// Sets the outside world up, builds the scene and runs the start-up frame; false when the run ended
    /// there (status() says how).
    bool Start();
    /// Runs one line of a script; false once the run has ended: the game quit (status 0) or the step
    /// was malformed (status 2, the reason on `err`).
    bool Step(const std::string& line);
    /// Ends a run still going, as the end of a script does.
    void Finish();
    /// The exit status RunHeadless would return.
    int status() const;
    engine::Engine& engine();
    /// The off-screen renderer that takes the run's pictures.
    engine::OffscreenRenderer& pictures();

private:
    std::unique_ptr<Driver> driver_;
};

/// Runs the script read from `script`; writes the output lines to `out` and problems to `err`.
/// Returns the exit status: 0 when the script ran (or the game quit), 2 for a malformed step. A script's
/// opening lines (`recording`, `seed`, `screen`, `start`, ...) override these options.
int RunHeadless(const HeadlessOptions& options, std::istream& script, std::ostream& out, std::ostream& err);

} // namespace app
