// SPDX-License-Identifier: MIT
// The level solver: plays every level of the table headless, for every hold time on a grid and every
// one of the 20 torque draws of the kick, and reports which holds score.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/scene/object_ref.h"

namespace engine {
class Engine;
class ParticleSystem;
}

namespace tools {

struct SolverOptions {
    int firstLevel = 1, lastLevel = 0; // 0: the end of the table
    int stepMs = 50;                   // hold-time grid, real milliseconds
    std::string picture;               // PNG heat map, when set
    int workers = 0;                   // processes playing levels side by side; 0: one per core
    bool checkRamp = false;            // fail when a level is easier than the one before
};

struct LevelResult {
    int level = 0;
    std::vector<double> holds;              // real seconds
    std::vector<std::vector<bool>> scores;  // [hold][draw]
    long kicks = 0;    // every kick played, the quick taps included
    long unjudged = 0; // kicks the game had not judged 20 s after they were made
    /// Share of the 20 draws that score at some hold time.
    double drawShare() const;
    /// Contiguous hold windows in which at least one draw scores: (from, to, best share of draws).
    struct Window {
        double from, to, share;
    };
    std::vector<Window> windows() const;
    /// The widest run of consecutive holds at which every draw scores (share 1); from = to = 0 when
    /// there is none. What a player can count on, whatever the kick's spin.
    Window sureWindow() const;
};

struct SolverReport {
    std::vector<LevelResult> levels;
    long kicks = 0;
    long unjudged = 0;
    double seconds = 0;
    double step = 0.05; // the hold grid, real seconds
};

/// The 20 torque draws: RandInt(-5, 15) gives -5 to 14.
inline constexpr int kFirstDraw = -5, kDraws = 20;

// ---- one kick, in the two halves the kick-loop bench times apart ----
/// What a kick of `strength` with torque draw `draw` gives the can.
struct KickPush {
    float force, angle, torque;
};
KickPush KickPushOf(float strength, int draw);
/// In the running game: sets `level` up, lets the world take the can back to the kicker for six frames
/// (as the frames of a press and hold would), and kicks. PlaceKick, then SettleAndKick.
void SetUpKick(engine::Engine& engine, int level, float strength, int draw);
/// Sets `level` up: the pole, the cup and the can on the kicker, as the game places them for a try.
void PlaceKick(engine::Engine& engine, int level);
/// The six frames in which the world takes the can back to the kicker, then the kick.
void SettleAndKick(engine::Engine& engine, float strength, int draw);
/// Frames until the game's verdict, for at most 20 seconds of flight; whether it judged the kick.
bool FlyToVerdict(engine::Engine& engine);
/// What LeaveOutPictureWork took out of the frames that EndKick has to tidy after each kick.
struct PictureWork {
    std::vector<engine::ComponentRef<engine::ParticleSystem>> sparks;
};
/// Whether a solver's play depends on the game's random source: the bottle's moving platforms draw their
/// pauses from it, the kick's levels of the table do not.
enum class RandomDraws { MATTER, DO_NOT_MATTER };
/// Takes out of the frames, for good, the behaviours that only animate the picture: the sky's cover of the
/// camera and the sparks' flight, and where the random draws do not matter the breathing icon and the
/// camera's shake too (both draw from the source: left out, the draws after theirs would change). None of
/// them moves a body or reads one, so every verdict stays what it was. Called once the game has started.
PictureWork LeaveOutPictureWork(engine::Engine& engine, RandomDraws draws = RandomDraws::DO_NOT_MATTER);
/// After a kick the solver has judged: ends the verdict's delayed set-ups, the reward button's blink and
/// the sparks the kick set off (with their flight left out, nothing else would).
void EndKick(engine::Engine& engine, const PictureWork& leftOut);

/// Plays the levels; throws std::runtime_error when the content cannot be built.
SolverReport Solve(const SolverOptions& options);
/// The width of a level's widest window, in real seconds (0 when nothing scores).
double BestWindow(const LevelResult& level);
/// The levels whose widest window is wider than the one before by more than one grid step.
std::vector<int> EasierThanTheLevelBefore(const SolverReport& report);
/// Prints the table of windows; returns the number of levels that cannot be scored at all.
int PrintReport(const SolverReport& report, std::ostream& out);
/// Writes the heat map: levels top to bottom, hold times left to right, shaded by the share of draws
/// that score. Returns false (with a message in `error`) when the file cannot be written.
bool WritePicture(const SolverReport& report, const std::string& path, std::string& error);

/// The `tinbounce solve` command.
int RunSolveCommand(const SolverOptions& options, std::ostream& out, std::ostream& err);

} // namespace tools
