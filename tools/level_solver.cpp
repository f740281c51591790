// SPDX-License-Identifier: MIT
// The solver replays the kick exactly as the game makes it (the same scene, physics and rest test),
// but skips the wind-up frames: the strength a hold gives is worked out from the hold, frame for frame
// as the driver would hold it, and the torque draw is forced instead of drawn.
#include "tools/level_solver.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <stdexcept>

#include "content/content_doc.h"
#include "content/scenes.h"
#include "engine/engine.h"
#include "framework/z_game_mgr.h"
#include "gameplay/game_scene.h"
#include "gameplay/k_chicken.h"

namespace tools {

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kTimeScale = 1.1;
constexpr double kMaxFlightSeconds = 15;

/// The strength of a kick released `frames` frames after the press (the wind-up tween takes its start
/// value in the press frame, then turns 170 degrees over 6 game seconds).
float StrengthAfter(long frames) {
    const double elapsed = double(std::max(0L, frames - 1)) * kFrame * kTimeScale;
    const double wound = 170.0 * std::min(1.0, elapsed / 6.0);
    if (wound <= 0) return 360.0f / 25.0f;
    return std::max(0.5f, float(wound / 25.0));
}

engine::EngineConfig QuietConfig() {
    engine::EngineConfig c;
    c.logEcho = false;
    return c;
}

class Table {
public:
    Table() : engine_(QuietConfig()) {
        content::RegisterScenes(engine_);
        engine_.scenes().LoadSceneNow(content::kGameScene);
        engine_.Frame(kFrame);
        gs_ = game::GameScene::instance;
        if (!gs_) throw std::runtime_error("the game scene did not start");
    }
    int levels() const { return int(gs_->m_listPolePosition.size()); }

    /// Plays one kick at `level`; true when it scores.
    bool Kick(int level, float strength, int draw) {
        const std::string& key = game::ZGameMgr::instance->m_listLeaderboard[0].saveName;
        gs_->m_currentMode = 0;
        engine_.prefs().SetInt(key, level);
        gs_->SetupLevel();
        gs_->ChangeObstacle();
        // Let the world take the can back to the kicker, as the frames of a press and hold would.
        for (int i = 0; i < 6; ++i) engine_.Frame(kFrame);
        gs_->m_ekState = game::KGAME_STATE::KICKED;
        gs_->currentStrength = strength;
        gs_->m_scriptCharacter->Kick(strength * 600, 72, float(draw) + strength * -70);
        const long maxFrames = long(kMaxFlightSeconds / kFrame);
        for (long f = 0; f < maxFrames && gs_->m_ekState != game::KGAME_STATE::RESULT; ++f) engine_.Frame(kFrame);
        const bool scored = gs_->m_ekState == game::KGAME_STATE::RESULT && gs_->m_currentLevel > level;
        engine_.tweens().CancelAll(); // the verdict's delayed set-ups belong to a game, not to the solver
        return scored;
    }

private:
    engine::Engine engine_;
    game::GameScene* gs_ = nullptr;
};

} // namespace

double LevelResult::drawShare() const {
    int any = 0;
    for (int d = 0; d < kDraws; ++d) {
        bool scores = false;
        for (const auto& row : this->scores) scores = scores || row[size_t(d)];
        any += scores;
    }
    return double(any) / kDraws;
}

std::vector<LevelResult::Window> LevelResult::windows() const {
    std::vector<Window> out;
    for (size_t h = 0; h < holds.size(); ++h) {
        const int n = int(std::count(scores[h].begin(), scores[h].end(), true));
        if (n == 0) continue;
        const double share = double(n) / kDraws;
        if (!out.empty() && h > 0 && std::count(scores[h - 1].begin(), scores[h - 1].end(), true) > 0) {
            out.back().to = holds[h];
            out.back().share = std::max(out.back().share, share);
        } else {
            out.push_back({holds[h], holds[h], share});
        }
    }
    return out;
}

SolverReport Solve(const SolverOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    Table table;
    SolverReport report;
    const int last = options.lastLevel > 0 ? std::min(options.lastLevel, table.levels()) : table.levels();
    const double step = std::max(1, options.stepMs) / 1000.0;
    for (int level = std::max(1, options.firstLevel); level <= last; ++level) {
        LevelResult result;
        result.level = level;
        // From the shortest hold the kicker moves at all to the full wind-up of 6 game seconds.
        for (double hold = step; hold <= 6.0 / kTimeScale + step / 2; hold += step) {
            const long frames = std::lround(hold / kFrame);
            if (frames < 2) continue;
            result.holds.push_back(hold);
            std::vector<bool> row(kDraws);
            const float strength = StrengthAfter(frames);
            for (int d = 0; d < kDraws; ++d) {
                row[size_t(d)] = table.Kick(level, strength, kFirstDraw + d);
                ++report.kicks;
            }
            result.scores.push_back(std::move(row));
        }
        report.levels.push_back(std::move(result));
    }
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return report;
}

int PrintReport(const SolverReport& report, std::ostream& out) {
    int unplayable = 0;
    out << "level  draws  scoring holds (real seconds, best share of draws)\n";
    for (const LevelResult& r : report.levels) {
        const auto windows = r.windows();
        out << std::setw(5) << r.level << "  " << std::setw(4) << int(std::lround(r.drawShare() * 100)) << "%  ";
        if (windows.empty()) {
            out << "NONE: this level cannot be scored";
            ++unplayable;
        }
        for (size_t i = 0; i < windows.size(); ++i) {
            const auto& w = windows[i];
            out << (i ? ", " : "") << std::fixed << std::setprecision(2) << w.from << "-" << w.to << " ("
                << int(std::lround(w.share * 100)) << "%)";
        }
        out << "\n";
    }
    out << std::defaultfloat << report.kicks << " kicks in " << std::setprecision(3) << report.seconds << " s ("
        << int(report.kicks / std::max(report.seconds, 1e-9)) << " kicks/s)\n";
    return unplayable;
}

bool WritePicture(const SolverReport& report, const std::string& path, std::string& error) {
    if (report.levels.empty()) {
        error = "no levels to draw";
        return false;
    }
    constexpr int kCell = 8;
    const int cols = int(report.levels.front().holds.size());
    const int rows = int(report.levels.size());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, cols * kCell, rows * kCell, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    for (int y = 0; y < rows; ++y) {
        const LevelResult& r = report.levels[size_t(y)];
        for (int x = 0; x < cols && x < int(r.scores.size()); ++x) {
            const double share = double(std::count(r.scores[size_t(x)].begin(), r.scores[size_t(x)].end(), true)) / kDraws;
            // Dark blue where nothing scores, through green to bright yellow where every draw does.
            const Uint8 red = Uint8(255 * share), green = Uint8(share > 0 ? 120 + 135 * share : 30),
                        blue = Uint8(share > 0 ? 40 : 70);
            SDL_Rect cell{x * kCell, y * kCell, kCell - (x % 10 == 9 ? 1 : 0), kCell - 1};
            SDL_FillRect(surface, &cell, SDL_MapRGBA(surface->format, red, green, blue, 255));
        }
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) error = IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

int RunSolveCommand(const SolverOptions& options, std::ostream& out, std::ostream& err) {
    SolverReport report;
    try {
        report = Solve(options);
    } catch (const std::exception& e) {
        err << "solve: " << e.what() << "\n";
        return 1;
    }
    const int unplayable = PrintReport(report, out);
    if (!options.picture.empty()) {
        std::string error;
        if (!WritePicture(report, options.picture, error)) {
            err << "solve: cannot write " << options.picture << ": " << error << "\n";
            return 1;
        }
    }
    if (unplayable > 0) err << "solve: " << unplayable << " level(s) cannot be scored\n";
    return unplayable > 0 ? 3 : 0;
}

} // namespace tools
