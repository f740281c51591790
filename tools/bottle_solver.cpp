// SPDX-License-Identifier: MIT
// The solver throws exactly as the game does (the same scene, physics, landing test and verdict) but
// skips the hold frames: the power a hold gives is worked out from the hold, as the play control would.
#include "tools/bottle_solver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "actors/bottle_control.h"
#include "actors/water_bottle.h"
#include "content/scenes.h"
#include "engine/core/engine.h"
#include "framework/z_game_mgr.h"
#include "gameplay/game_scene.h"
#include "gameplay/platform_object.h"
#include "tools/picture_scene.h"
#include "tools/solve_command.h"
#include "tools/worker_pool.h"

namespace tools {

namespace {

// Waits and holds are turned into whole frames by dividing by this step, so a throw's timing has a
// grain of one sixtieth of a second.
constexpr double kFrame = 1.0 / 60.0;
// Turns real seconds into the seconds PowerAfter takes: Throw multiplies by it and SolvePlatform
// divides by it, so both must use the same value.
constexpr double kTimeScale = 1.1;
// Caps a flight at about 480 frames, so a throw that reaches no verdict still ends, as a miss.
constexpr double kMaxFlightSeconds = 8;
constexpr double kWaitStep = 0.5, kWaitMax = 5; // real seconds before a throw at a moving platform

engine::EngineConfig QuietConfig() {
    engine::EngineConfig c;
    c.logEcho = false;
    return c;
}

// One running game, reused for many throws. A throw sets its level up again, but the world's
// history carries over, so SolveBottle gives each platform a Course of its own. The game is
// reached through static instance pointers, so keep one Course alive at a time.
class Course {
public:
    // Starts the scene and runs one frame before looking its objects up. Throws std::runtime_error
    // when either is missing, so the methods below use both pointers without checking them.
    Course() : engine_(QuietConfig()) {
        content::StartGameOrThrow(engine_, content::kBottleScene);
        engine_.Frame(kFrame);
        gs_ = game::GameScene::instance;
        control_ = engine_.scenes().FindObjectOfType<game::BottleControl>();
        if (!gs_ || !control_) throw std::runtime_error("the bottle scene did not start");
        // Kept for the Course's whole life, because EndKick takes it after each throw.
        leftOut_ = LeaveOutPictureWork(engine_, RandomDraws::MATTER);
    }
    // Counts the starting platform too, so the highest target is one less than this.
    int platforms() const { return int(gs_->m_listPlatformStats.size()); }
    const game::BottleControl& control() const { return *control_; }
    // Sets the level up as a side effect, because the target platform is known only after that. A
    // missing target or component counts as still.
    bool TargetMoves(int level) {
        SetUp(level);
        const auto* p = gs_->m_targetPlatform ? gs_->m_targetPlatform->GetComponent<game::PlatformObject>() : nullptr;
        return p && p->isMoving != game::MOVESTATES::STATIC;
    }

    /// Throws from platform `level` after waiting `waitFrames`, holding for `holdFrames`; true when it lands.
    bool Throw(int level, long waitFrames, long holdFrames) {
        // Set up afresh for each throw, since the throw before may have moved the level on.
        SetUp(level);
        // The world runs on during the wait, so a moving platform is somewhere else when the
        // bottle leaves.
        for (long i = 0; i < waitFrames; ++i) engine_.Frame(kFrame);
        // The press frame takes the time; the release `holdFrames` frames later reads it again.
        const double held = double(holdFrames) * kFrame * kTimeScale;
        // The hold itself runs no frames; its length is worked out instead. 30 frames are 0.5 real
        // seconds, so PowerAfter gets 0.55.
        control_->Throw(control_->PowerAfter(held));
        const long maxFrames = long(kMaxFlightSeconds / kFrame);
        for (long f = 0; f < maxFrames && gs_->m_ekState != game::KGAME_STATE::RESULT; ++f) engine_.Frame(kFrame);
        // Landing is read from the level counter having passed the level set up. Running out of
        // frames gives false. This is read before EndKick, so nothing done there can change the
        // verdict.
        const bool landed = gs_->m_ekState == game::KGAME_STATE::RESULT && gs_->m_currentLevel > level;
        EndKick(engine_, leftOut_);
        return landed;
    }

private:
    // SetupLevel takes no argument, so the level goes in through the preference store, under the
    // current mode's key, and must be written before the call.
    void SetUp(int level) {
        const std::string& key = game::ZGameMgr::instance->m_listLeaderboard[size_t(gs_->m_currentMode)].saveName;
        engine_.prefs().SetInt(key, level);
        gs_->SetupLevel();
        // A RESULT left by the throw before would end the flight loop before its first frame and
        // count as a miss.
        gs_->m_ekState = game::KGAME_STATE::IDLE;
        engine_.Frame(kFrame);
    }
    // Declared first so that it is destroyed last, after leftOut_.
    engine::Engine engine_;
    game::GameScene* gs_ = nullptr;
    game::BottleControl* control_ = nullptr;
    PictureWork leftOut_;
};

// Tries each hold of the grid at each wait and records the share that lands. The target is
// numbered one above the level thrown from.
PlatformResult SolvePlatform(Course& course, int level, double step, long& throws) {
    PlatformResult r;
    r.target = level + 1;
    r.moving = course.TargetMoves(level);
    // holdFull is in scaled seconds, so it is brought back to real ones: a value of 1.1 would be 1
    // real second.
    const double holdFull = double(course.control().m_throw.holdFull) / kTimeScale;
    // A still platform needs one try per hold. A moving one gets 11 waits: 0, 30, 60 and so on up
    // to 300 frames.
    std::vector<long> waits{0};
    if (r.moving)
        for (double w = kWaitStep; w <= kWaitMax + 1e-9; w += kWaitStep) waits.push_back(std::lround(w / kFrame));
    // The grid starts at one step, not zero. The extra half step keeps the last hold from being
    // lost to rounding in the repeated sum: a step of 0.05 and a full hold of 1 give 20 holds.
    for (double hold = step; hold <= holdFull + step / 2; hold += step) {
        // Rounded to the nearest frame, so 0.05 s is 3 frames. With steps finer than a frame,
        // neighbouring holds can share a frame count: 0.01 and 0.02 both give 1.
        const long frames = std::lround(hold / kFrame);
        int landed = 0;
        for (long wait : waits) {
            landed += course.Throw(level, wait, frames);
            ++throws;
        }
        r.holds.push_back(hold);
        // For a still platform this is 0 or 1; for a moving one, 3 landings in 11 waits give about
        // 0.27.
        r.shares.push_back(double(landed) / double(waits.size()));
    }
    return r;
}

// Writes a header of target, moving flag and hold count, then one hold and share per line. Decode
// reads the same order, so change the two together.
std::string Encode(const std::vector<PlatformResult>& results) {
    std::ostringstream out;
    // 17 significant digits bring a double back exactly, so holds from different workers still
    // compare equal.
    out.precision(17);
    for (const auto& r : results) {
        out << r.target << " " << r.moving << " " << r.holds.size() << "\n";
        for (size_t h = 0; h < r.holds.size(); ++h) out << r.holds[h] << " " << r.shares[h] << "\n";
    }
    return out.str();
}

// Stops at the first header it cannot read, which is the normal end of the text, but throws if a
// row has fewer pairs than its header promised.
std::vector<PlatformResult> Decode(const std::string& text) {
    std::istringstream in(text);
    std::vector<PlatformResult> results;
    PlatformResult r;
    size_t count = 0;
    while (in >> r.target >> r.moving >> count) {
        r.holds.assign(count, 0);
        r.shares.assign(count, 0);
        for (size_t h = 0; h < count; ++h)
            if (!(in >> r.holds[h] >> r.shares[h])) throw std::runtime_error("a solver worker sent garbage");
        results.push_back(r);
    }
    return results;
}

} // namespace

// Joins neighbouring holds with a share above zero and keeps the best share of the run, not the
// average. Shares 0, 0.2, 0.5, 0, 1 give two windows, with shares 0.5 and 1; the second is a
// single hold, so its ends are equal.
std::vector<PlatformResult::Window> PlatformResult::windows() const {
    std::vector<Window> out;
    for (size_t h = 0; h < holds.size(); ++h) {
        if (shares[h] <= 0) continue;
        if (!out.empty() && h > 0 && shares[h - 1] > 0) {
            out.back().to = holds[h];
            out.back().share = std::max(out.back().share, shares[h]);
        } else {
            out.push_back({holds[h], holds[h], shares[h]});
        }
    }
    return out;
}

// Shares the targets out among workers, then gathers their rows in target order.
BottleReport SolveBottle(const SolverOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    int count = 0;
    {
        // A short-lived game just to count the platforms; the block ends it before the workers
        // start theirs.
        Course course;
        count = course.platforms();
    }
    // Level L throws at platform L + 1; platform 0 is where the bottle starts.
    const int first = std::max(1, options.firstLevel);
    // Zero or less means up to the last platform; a larger number than exists is cut back to it.
    const int last = options.lastLevel > 0 ? std::min(options.lastLevel, count - 1) : count - 1;
    // At least one millisecond, since a step of zero would keep SolvePlatform's hold loop from
    // ending.
    const double step = std::max(1, options.stepMs) / 1000.0;
    std::vector<int> targets;
    for (int t = first; t <= last; ++t) targets.push_back(t);
    BottleReport report;
    if (targets.empty()) return report;

    const int workers = WorkerCount(options.workers, targets.size());
    const auto texts = RunInWorkers(workers, [&](int w) {
        std::vector<PlatformResult> mine;
        long throws = 0;
        // Workers take turns through the list: with two of them and targets 6 to 9, one takes 6
        // and 8, the other 7 and 9.
        for (size_t i = size_t(w); i < targets.size(); i += size_t(workers)) {
            // Each platform in a game of its own, so its row does not depend on what the worker threw at
            // before it (the world's history, the random draws the moving platforms' pauses took).
            Course course;
            mine.push_back(SolvePlatform(course, targets[i] - 1, step, throws));
        }
        return Encode(mine);
    });
    for (const std::string& text : texts)
        for (auto& r : Decode(text)) report.platforms.push_back(std::move(r));
    // The texts come one per worker, so the joined rows are interleaved (6, 8, 7, 9) until sorted.
    std::sort(report.platforms.begin(), report.platforms.end(),
              [](const PlatformResult& a, const PlatformResult& b) { return a.target < b.target; });
    // Must match the waits SolvePlatform builds: ten steps plus the throw without a wait. Throws
    // are counted from the rows because the workers' text does not carry a count.
    const long waits = std::lround(kWaitMax / kWaitStep) + 1;
    for (const auto& r : report.platforms) report.throws += long(r.holds.size()) * (r.moving ? waits : 1);
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return report;
}

// Returns how many platforms have no landing hold, which RunBottleSolveCommand turns into its exit
// code.
int PrintBottleReport(const BottleReport& report, std::ostream& out) {
    int unreachable = 0;
    out << "platform  moves  landing holds (real seconds, best share of waits)\n";
    for (const PlatformResult& r : report.platforms) {
        const auto windows = r.windows();
        out << std::setw(8) << r.target << "  " << std::setw(5) << (r.moving ? "yes" : "no") << "  ";
        if (windows.empty()) {
            out << "NONE: this platform cannot be reached";
            ++unreachable;
        }
        for (size_t i = 0; i < windows.size(); ++i) {
            const auto& w = windows[i];
            out << (i ? ", " : "") << std::fixed << std::setprecision(2) << w.from << "-" << w.to;
            if (r.moving) out << " (" << int(std::lround(w.share * 100)) << "%)";
        }
        out << "\n";
    }
    // Undoes the fixed notation set for the windows, so the precision means three significant
    // digits: 12.34 prints as 12.3.
    out << std::defaultfloat << report.throws << " throws in " << std::setprecision(3) << report.seconds << " s\n";
    return unreachable;
}

namespace {

/// The colour of a cell by the share that lands: dark blue where nothing does, through green to bright
/// yellow where every try does; a moving platform's in a cooler tint.
engine::Rgba8 BottleShade(double share, bool moving) {
    if (share <= 0) return {30, 40, 70, 255};
    // Expects a share of at most 1, or the bytes would overflow. A half gives red 127 and green
    // 187. Green starts at 120, so even a small share stands out from the dark blue.
    return {uint8_t(255 * share), uint8_t(120 + 135 * share), uint8_t(moving ? 160 : 40), 255};
}

} // namespace

// Returns false with a reason in error when there is nothing to draw or the picture cannot be
// written.
bool WriteBottlePicture(const BottleReport& report, const std::string& path, std::string& error) {
    if (report.platforms.empty()) {
        error = "no platforms to draw";
        return false;
    }
    constexpr int kCellW = 12, kCell = 8, kLeft = 104, kTop = 96, kRight = 40, kBottom = 196;
    size_t longest = 0;
    for (size_t i = 0; i < report.platforms.size(); ++i)
        if (report.platforms[i].holds.size() > report.platforms[longest].holds.size()) longest = i;
    // Rows share one grid, starting at one step, so a column means the same hold in each. The
    // longest row therefore labels the axis for all of them.
    const std::vector<double>& holds = report.platforms[longest].holds;
    const int cols = int(holds.size()), rows = int(report.platforms.size());
    const int mapW = cols * kCellW, mapH = rows * kCell;
    // The minimum of 640 leaves room for the titles and the key when the map has 41 columns or
    // fewer.
    const int width = std::max(kLeft + mapW + kRight, 640), height = kTop + mapH + kBottom;

    auto map = std::make_shared<engine::Image>(std::max(mapW, 1), std::max(mapH, 1));
    for (int y = 0; y < rows; ++y) {
        const PlatformResult& r = report.platforms[size_t(y)];
        // Runs over the row's own length, so a shorter row leaves its last cells unpainted.
        for (size_t x = 0; x < r.shares.size(); ++x) {
            const engine::Rgba8 c = BottleShade(r.shares[x], r.moving);
            // A hair of background between rows, so the platforms read apart.
            for (int py = 0; py < kCell - 1; ++py)
                for (int px = 0; px < kCellW; ++px) map->Set(int(x) * kCellW + px, y * kCell + py, c);
        }
    }

    PictureScene scene(width, height);
    using engine::TextAlign;
    scene.Text(0, 14, width, 40, "Which holds land, by platform", 30, TextAlign::CENTER);
    scene.Text(0, 54, width, 26, "one row per target platform, one column per hold time", 16, TextAlign::CENTER);
    scene.Picture(kLeft, kTop, map);
    const engine::Color axis{0.75f, 0.8f, 0.9f, 1};
    // Platform numbers down the left: the first, the last and every fifth.
    scene.Text(0, kTop - 24, kLeft - 12, 20, "platform", 16, TextAlign::RIGHT);
    for (int y = 0; y < rows; ++y) {
        const int target = report.platforms[size_t(y)].target;
        // Goes by the target's number, not the row: targets 3 to 12 are labelled 3, 5, 10 and 12.
        if (y != 0 && y != rows - 1 && target % 5 != 0) continue;
        scene.Fill(kLeft - 6, kTop + y * kCell + kCell / 2 - 1, 5, 1, axis);
        scene.Text(0, kTop + y * kCell + kCell / 2 - 10, kLeft - 10, 20, std::to_string(target), 15, TextAlign::RIGHT);
    }
    // Hold seconds along the bottom: a tick every tenth of a second, a number every half.
    for (int x = 0; x < cols; ++x) {
        const double tenths = holds[size_t(x)] * 10;
        // The holds are repeated sums, so a tenth is recognised within a small tolerance. With a
        // 0.05 step, 0.1 gets a tick and 0.15 does not.
        if (std::abs(tenths - std::round(tenths)) > 1e-6) continue;
        const int cx = kLeft + x * kCellW + kCellW / 2;
        const bool half = int(std::lround(tenths)) % 5 == 0;
        scene.Fill(cx, kTop + mapH + 2, 1, half ? 6 : 3, axis);
        if (!half) continue;
        std::ostringstream label;
        label << std::fixed << std::setprecision(1) << holds[size_t(x)];
        scene.Text(cx - 30, kTop + mapH + 10, 60, 20, label.str(), 15, TextAlign::CENTER);
    }
    scene.Text(kLeft, kTop + mapH + 34, mapW, 22, "hold (real seconds)", 16, TextAlign::CENTER);
    // The key: none, then the share that lands on a still platform and on a moving one.
    const int swatchW = 40, gap = 60, rampW = 260, keyW = swatchW + gap + rampW;
    const int keyX = (width - keyW) / 2, keyY = kTop + mapH + 84;
    auto none = std::make_shared<engine::Image>(swatchW, 16);
    auto still = std::make_shared<engine::Image>(rampW, 16);
    auto moving = std::make_shared<engine::Image>(rampW, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < swatchW; ++x) none->Set(x, y, BottleShade(0, false));
        for (int x = 0; x < rampW; ++x) {
            // Runs from 0.1 at the left edge to 1 at the right, to match the labels below; zero
            // has its own swatch.
            const double share = (1.0 + 9.0 * x / (rampW - 1)) / 10;
            still->Set(x, y, BottleShade(share, false));
            moving->Set(x, y, BottleShade(share, true));
        }
    }
    scene.Text(0, keyY - 28, width, 22, "share of the tries that land (a moving platform: of the waits)", 16,
               TextAlign::CENTER);
    scene.Picture(keyX, keyY, none);
    scene.Picture(keyX + swatchW + gap, keyY, still);
    scene.Picture(keyX + swatchW + gap, keyY + 40, moving);
    scene.Text(keyX + swatchW / 2 - 50, keyY + 20, 100, 20, "none", 15, TextAlign::CENTER);
    scene.Text(keyX + swatchW + gap + rampW + 8, keyY - 2, 120, 20, "still", 15, TextAlign::LEFT);
    scene.Text(keyX + swatchW + gap + rampW + 8, keyY + 38, 120, 20, "moving", 15, TextAlign::LEFT);
    scene.Text(keyX + swatchW + gap - 50, keyY + 20, 100, 20, "a tenth", 15, TextAlign::CENTER);
    scene.Text(keyX + swatchW + gap + rampW - 50, keyY + 20, 100, 20, "all", 15, TextAlign::CENTER);
    if (!scene.Write(path)) {
        error = scene.LastError();
        // Makes sure the caller has a message to show even when the scene gives none.
        if (error.empty()) error = "the picture could not be drawn";
        return false;
    }
    return true;
}

// Exit codes: 0 when each platform solved can be reached, 3 when some cannot, 1 when the shared
// solve, print and draw step returns a negative number.
int RunBottleSolveCommand(const SolverOptions& options, std::ostream& out, std::ostream& err) {
    BottleReport report;
    const int unreachable =
        SolvePrintAndDraw(options, out, err, report, SolveBottle, PrintBottleReport, WriteBottlePicture);
    if (unreachable < 0)
        return 1;
    if (unreachable > 0) err << "solve: " << unreachable << " platform(s) cannot be reached\n";
    return unreachable > 0 ? 3 : 0;
}

} // namespace tools
