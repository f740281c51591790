// SPDX-License-Identifier: MIT
// The solver throws exactly as the game does (the same scene, physics, landing test and verdict) but
// skips the hold frames: the power a hold gives is worked out from the hold, as the play control would.
#include "tools/bottle_solver.h"

#include <SDL.h>
#include <SDL_image.h>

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
#include "economy/z_rewards_mgr.h"
#include "engine/core/engine.h"
#include "framework/z_game_mgr.h"
#include "gameplay/game_scene.h"
#include "gameplay/platform_object.h"
#include "tools/solve_command.h"
#include "tools/worker_pool.h"

namespace tools {

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kTimeScale = 1.1;
constexpr double kMaxFlightSeconds = 8;
constexpr double kWaitStep = 0.5, kWaitMax = 5; // real seconds before a throw at a moving platform

engine::EngineConfig QuietConfig() {
    engine::EngineConfig c;
    c.logEcho = false;
    return c;
}

class Course {
public:
    Course() : engine_(QuietConfig()) {
        content::StartGameOrThrow(engine_, content::kBottleScene);
        engine_.Frame(kFrame);
        gs_ = game::GameScene::instance;
        control_ = engine_.scenes().FindObjectOfType<game::BottleControl>();
        if (!gs_ || !control_) throw std::runtime_error("the bottle scene did not start");
    }
    int platforms() const { return int(gs_->m_listPlatformStats.size()); }
    const game::BottleControl& control() const { return *control_; }
    bool TargetMoves(int level) {
        SetUp(level);
        const auto* p = gs_->m_targetPlatform ? gs_->m_targetPlatform->GetComponent<game::PlatformObject>() : nullptr;
        return p && p->isMoving != game::MOVESTATES::STATIC;
    }

    /// Throws from platform `level` after waiting `waitFrames`, holding for `holdFrames`; true when it lands.
    bool Throw(int level, long waitFrames, long holdFrames) {
        SetUp(level);
        for (long i = 0; i < waitFrames; ++i) engine_.Frame(kFrame);
        // The press frame takes the time; the release `holdFrames` frames later reads it again.
        const double held = double(holdFrames) * kFrame * kTimeScale;
        control_->Throw(control_->PowerAfter(held));
        const long maxFrames = long(kMaxFlightSeconds / kFrame);
        for (long f = 0; f < maxFrames && gs_->m_ekState != game::KGAME_STATE::RESULT; ++f) engine_.Frame(kFrame);
        const bool landed = gs_->m_ekState == game::KGAME_STATE::RESULT && gs_->m_currentLevel > level;
        // The verdict's delayed set-ups and the reward button's blink belong to a game, not to the solver.
        engine_.tweens().CancelAll();
        if (game::ZRewardsMgr::instance) game::ZRewardsMgr::instance->StopBlinking();
        return landed;
    }

private:
    void SetUp(int level) {
        const std::string& key = game::ZGameMgr::instance->m_listLeaderboard[size_t(gs_->m_currentMode)].saveName;
        engine_.prefs().SetInt(key, level);
        gs_->SetupLevel();
        gs_->m_ekState = game::KGAME_STATE::IDLE;
        engine_.Frame(kFrame);
    }
    engine::Engine engine_;
    game::GameScene* gs_ = nullptr;
    game::BottleControl* control_ = nullptr;
};

PlatformResult SolvePlatform(Course& course, int level, double step, long& throws) {
    PlatformResult r;
    r.target = level + 1;
    r.moving = course.TargetMoves(level);
    const double holdFull = double(course.control().m_throw.holdFull) / kTimeScale;
    std::vector<long> waits{0};
    if (r.moving)
        for (double w = kWaitStep; w <= kWaitMax + 1e-9; w += kWaitStep) waits.push_back(std::lround(w / kFrame));
    for (double hold = step; hold <= holdFull + step / 2; hold += step) {
        const long frames = std::lround(hold / kFrame);
        int landed = 0;
        for (long wait : waits) {
            landed += course.Throw(level, wait, frames);
            ++throws;
        }
        r.holds.push_back(hold);
        r.shares.push_back(double(landed) / double(waits.size()));
    }
    return r;
}

std::string Encode(const std::vector<PlatformResult>& results) {
    std::ostringstream out;
    out.precision(17);
    for (const auto& r : results) {
        out << r.target << " " << r.moving << " " << r.holds.size() << "\n";
        for (size_t h = 0; h < r.holds.size(); ++h) out << r.holds[h] << " " << r.shares[h] << "\n";
    }
    return out.str();
}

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

BottleReport SolveBottle(const SolverOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    int count = 0;
    {
        Course course;
        count = course.platforms();
    }
    // Level L throws at platform L + 1; platform 0 is where the bottle starts.
    const int first = std::max(1, options.firstLevel);
    const int last = options.lastLevel > 0 ? std::min(options.lastLevel, count - 1) : count - 1;
    const double step = std::max(1, options.stepMs) / 1000.0;
    std::vector<int> targets;
    for (int t = first; t <= last; ++t) targets.push_back(t);
    BottleReport report;
    if (targets.empty()) return report;

    const int workers = WorkerCount(options.workers, targets.size());
    const auto texts = RunInWorkers(workers, [&](int w) {
        Course course;
        std::vector<PlatformResult> mine;
        long throws = 0;
        for (size_t i = size_t(w); i < targets.size(); i += size_t(workers))
            mine.push_back(SolvePlatform(course, targets[i] - 1, step, throws));
        return Encode(mine);
    });
    for (const std::string& text : texts)
        for (auto& r : Decode(text)) report.platforms.push_back(std::move(r));
    std::sort(report.platforms.begin(), report.platforms.end(),
              [](const PlatformResult& a, const PlatformResult& b) { return a.target < b.target; });
    const long waits = std::lround(kWaitMax / kWaitStep) + 1;
    for (const auto& r : report.platforms) report.throws += long(r.holds.size()) * (r.moving ? waits : 1);
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return report;
}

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
    out << std::defaultfloat << report.throws << " throws in " << std::setprecision(3) << report.seconds << " s\n";
    return unreachable;
}

bool WriteBottlePicture(const BottleReport& report, const std::string& path, std::string& error) {
    if (report.platforms.empty()) {
        error = "no platforms to draw";
        return false;
    }
    constexpr int kCell = 8;
    size_t cols = 0;
    for (const auto& r : report.platforms) cols = std::max(cols, r.holds.size());
    const int rows = int(report.platforms.size());
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, int(cols) * kCell, rows * kCell, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 12, 20, 40, 255));
    for (int y = 0; y < rows; ++y) {
        const PlatformResult& r = report.platforms[size_t(y)];
        for (size_t x = 0; x < r.shares.size(); ++x) {
            const double share = r.shares[x];
            // Dark blue where nothing lands, through green to bright yellow where every try does; moving
            // platforms in a cooler tint.
            const Uint8 red = Uint8(255 * share), green = Uint8(share > 0 ? 120 + 135 * share : 30),
                        blue = Uint8(share > 0 ? (r.moving ? 160 : 40) : 70);
            SDL_Rect cell{int(x) * kCell, y * kCell, kCell - (x % 10 == 9 ? 1 : 0), kCell - 1};
            SDL_FillRect(surface, &cell, SDL_MapRGBA(surface->format, red, green, blue, 255));
        }
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) error = IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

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
