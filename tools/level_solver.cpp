// SPDX-License-Identifier: MIT
// The solver replays the kick exactly as the game makes it (the same scene, physics and rest test),
// but skips the wind-up frames: the strength a hold gives is worked out from the hold, frame for frame
// as the driver would hold it, and the torque draw is forced instead of drawn.
#include "tools/level_solver.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "content/content_doc.h"
#include "content/scenes.h"
#include "engine/core/engine.h"
#include "framework/z_game_mgr.h"
#include "gameplay/game_scene.h"
#include "gameplay/k_chicken.h"

namespace tools {

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kTimeScale = 1.1;
// A kick still unjudged this long after it was made is a fault of the level or of the world.
constexpr double kMaxFlightSeconds = 20;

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
        content::StartGameOrThrow(engine_);
        engine_.Frame(kFrame);
        gs_ = game::GameScene::instance;
        if (!gs_) throw std::runtime_error("the game scene did not start");
    }
    int levels() const { return int(gs_->m_listPolePosition.size()); }

    enum class Outcome { SCORED, MISSED, UNJUDGED };
    /// Plays one kick at `level`.
    Outcome Kick(int level, float strength, int draw) {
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
        const bool judged = gs_->m_ekState == game::KGAME_STATE::RESULT;
        const bool scored = judged && gs_->m_currentLevel > level;
        engine_.tweens().CancelAll(); // the verdict's delayed set-ups belong to a game, not to the solver
        return scored ? Outcome::SCORED : (judged ? Outcome::MISSED : Outcome::UNJUDGED);
    }

private:
    engine::Engine engine_;
    game::GameScene* gs_ = nullptr;
};

} // namespace

double LevelResult::drawShare() const {
    int any = 0;
    for (int d = 0; d < kDraws; ++d) {
        bool anyHold = false;
        for (const auto& row : scores) anyHold = anyHold || row[size_t(d)];
        any += anyHold;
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

LevelResult::Window LevelResult::sureWindow() const {
    Window best{0, 0, 0};
    size_t start = 0;
    bool inRun = false;
    for (size_t h = 0; h <= holds.size(); ++h) {
        const bool all = h < holds.size() && std::count(scores[h].begin(), scores[h].end(), true) == kDraws;
        if (all && !inRun) start = h;
        if (!all && inRun && (best.share == 0 || holds[h - 1] - holds[start] > best.to - best.from))
            best = {holds[start], holds[h - 1], 1};
        inRun = all;
    }
    return best;
}

namespace {

LevelResult SolveLevel(Table& table, int level, double step) {
    LevelResult result;
    result.level = level;
    auto kick = [&](float strength, int draw) {
        const Table::Outcome o = table.Kick(level, strength, draw);
        ++result.kicks;
        if (o == Table::Outcome::UNJUDGED) ++result.unjudged;
        return o == Table::Outcome::SCORED;
    };
    // A release in the press frame or the next one: the quick tap, which kicks hardest of all.
    for (long frames : {0L, 1L})
        for (int d = 0; d < kDraws; ++d) kick(StrengthAfter(frames), kFirstDraw + d);
    // From the shortest hold the kicker moves at all to the full wind-up of 6 game seconds.
    for (double hold = step; hold <= 6.0 / kTimeScale + step / 2; hold += step) {
        const long frames = std::lround(hold / kFrame);
        if (frames < 2) continue;
        result.holds.push_back(hold);
        std::vector<bool> row(kDraws);
        const float strength = StrengthAfter(frames);
        for (int d = 0; d < kDraws; ++d) {
            row[size_t(d)] = kick(strength, kFirstDraw + d);
        }
        result.scores.push_back(std::move(row));
    }
    return result;
}

// A worker's results as text: "level count" then one line of 0/1 per hold, then the hold times.
std::string Encode(const std::vector<LevelResult>& results) {
    std::ostringstream out;
    out.precision(17);
    for (const auto& r : results) {
        out << r.level << " " << r.kicks << " " << r.unjudged << " " << r.holds.size() << "\n";
        for (size_t h = 0; h < r.holds.size(); ++h) {
            out << r.holds[h] << " ";
            for (bool b : r.scores[h]) out << (b ? '1' : '0');
            out << "\n";
        }
    }
    return out.str();
}

std::vector<LevelResult> Decode(const std::string& text) {
    std::istringstream in(text);
    std::vector<LevelResult> results;
    LevelResult r;
    size_t count = 0;
    while (in >> r.level >> r.kicks >> r.unjudged >> count) {
        r.holds.clear();
        r.scores.clear();
        for (size_t h = 0; h < count; ++h) {
            double hold = 0;
            std::string bits;
            if (!(in >> hold >> bits) || bits.size() != size_t(kDraws)) throw std::runtime_error("a solver worker sent garbage");
            r.holds.push_back(hold);
            std::vector<bool> row;
            for (char c : bits) row.push_back(c == '1');
            r.scores.push_back(std::move(row));
        }
        results.push_back(r);
    }
    return results;
}

int TableLength() {
    Table table;
    return table.levels();
}

} // namespace

SolverReport Solve(const SolverOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    const int length = TableLength();
    const int first = std::max(1, options.firstLevel);
    const int last = options.lastLevel > 0 ? std::min(options.lastLevel, length) : length;
    const double step = std::max(1, options.stepMs) / 1000.0;
    std::vector<int> levels;
    for (int l = first; l <= last; ++l) levels.push_back(l);
    SolverReport report;
    if (levels.empty()) return report;

    // The game's statics belong to one engine per process, so the work is spread over child processes,
    // each playing every n-th level in an engine of its own.
    const unsigned cores = options.workers > 0 ? unsigned(options.workers) : std::max(1u, std::thread::hardware_concurrency());
    const int workers = int(std::min<size_t>(levels.size(), cores));
    struct Worker {
        pid_t pid;
        int fd;
    };
    std::vector<Worker> running;
    for (int w = 0; w < workers; ++w) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("cannot make a pipe for a solver worker");
        const pid_t pid = fork();
        if (pid < 0) throw std::runtime_error("cannot start a solver worker");
        if (pid == 0) {
            close(fds[0]);
            int status = 0;
            try {
                Table table;
                std::vector<LevelResult> mine;
                for (size_t i = size_t(w); i < levels.size(); i += size_t(workers))
                    mine.push_back(SolveLevel(table, levels[i], step));
                const std::string text = Encode(mine);
                for (size_t done = 0; done < text.size();) {
                    const ssize_t n = write(fds[1], text.data() + done, text.size() - done);
                    if (n <= 0) {
                        status = 1;
                        break;
                    }
                    done += size_t(n);
                }
            } catch (...) {
                status = 1;
            }
            close(fds[1]);
            _exit(status);
        }
        close(fds[1]);
        running.push_back({pid, fds[0]});
    }
    bool failed = false;
    for (const Worker& w : running) {
        std::string text;
        char buffer[65536];
        for (ssize_t n; (n = read(w.fd, buffer, sizeof buffer)) != 0;) {
            if (n < 0) {
                if (errno == EINTR) continue;
                failed = true;
                break;
            }
            text.append(buffer, size_t(n));
        }
        close(w.fd);
        int status = 0;
        waitpid(w.pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = true;
        for (auto& r : Decode(text)) report.levels.push_back(std::move(r));
    }
    if (failed) throw std::runtime_error("a solver worker failed");
    std::sort(report.levels.begin(), report.levels.end(),
              [](const LevelResult& a, const LevelResult& b) { return a.level < b.level; });
    for (const auto& r : report.levels) {
        report.kicks += r.kicks;
        report.unjudged += r.unjudged;
    }
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    report.step = step;
    return report;
}

double BestWindow(const LevelResult& level) {
    double best = 0;
    for (const auto& w : level.windows()) best = std::max(best, w.to - w.from);
    return best;
}

std::vector<int> EasierThanTheLevelBefore(const SolverReport& report) {
    std::vector<int> out;
    for (size_t i = 1; i < report.levels.size(); ++i)
        if (BestWindow(report.levels[i]) > BestWindow(report.levels[i - 1]) + report.step * 1.001)
            out.push_back(report.levels[i].level);
    return out;
}

int PrintReport(const SolverReport& report, std::ostream& out) {
    int unplayable = 0;
    out << "level  draws   sure  scoring holds (real seconds, best share of draws)\n";
    for (const LevelResult& r : report.levels) {
        const auto windows = r.windows();
        const LevelResult::Window sure = r.sureWindow();
        out << std::setw(5) << r.level << "  " << std::setw(4) << int(std::lround(r.drawShare() * 100)) << "%  "
            << std::fixed << std::setprecision(2) << std::setw(5);
        if (sure.share > 0) out << sure.to - sure.from;
        else out << "-";
        out << "  ";
        if (windows.empty()) {
            out << "NONE: this level cannot be scored";
            ++unplayable;
        }
        for (size_t i = 0; i < windows.size(); ++i) {
            const auto& w = windows[i];
            out << (i ? ", " : "") << std::fixed << std::setprecision(2) << w.from << "-" << w.to << " ("
                << int(std::lround(w.share * 100)) << "%)";
        }
        if (r.unjudged > 0) out << "; " << r.unjudged << " kick(s) never judged";
        out << "\n";
    }
    out << std::defaultfloat << report.kicks << " kicks in " << std::setprecision(3) << report.seconds << " s ("
        << int(static_cast<double>(report.kicks) / std::max(report.seconds, 1e-9)) << " kicks/s)\n";
    const std::vector<int> easier = EasierThanTheLevelBefore(report);
    if (easier.empty()) {
        out << "no level is easier than the one before\n";
    } else {
        out << "easier than the level before:";
        for (int l : easier) out << " " << l;
        out << "\n";
    }
    if (report.unjudged == 0)
        out << "every kick was judged within " << kMaxFlightSeconds << " s\n";
    else
        out << report.unjudged << " kick(s) were not judged within " << kMaxFlightSeconds << " s\n";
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
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 12, 20, 40, 255));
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
    if (report.unjudged > 0) err << "solve: " << report.unjudged << " kick(s) were never judged\n";
    const bool rampBroken = options.checkRamp && !EasierThanTheLevelBefore(report).empty();
    if (rampBroken) err << "solve: some levels are easier than the level before\n";
    return unplayable > 0 || report.unjudged > 0 || rampBroken ? 3 : 0;
}

} // namespace tools
