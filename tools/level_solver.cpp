// SPDX-License-Identifier: MIT
// The solver replays the kick exactly as the game makes it (the same scene, physics and rest test),
// but skips the wind-up frames: the strength a hold gives is worked out from the hold, frame for frame
// as the driver would hold it, and the torque draw is forced instead of drawn. Its frames leave out the
// behaviours that only animate the picture (LeaveOutPictureWork).
#include "tools/level_solver.h"


#include <algorithm>
#include <chrono>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "content/content_doc.h"
#include "content/scenes.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/camera_cover.h"
#include "engine/render/image.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_raw_image.h"
#include "engine/ui/ui_text.h"
#include "engine/video/offscreen_renderer.h"
#include "economy/z_rewards_mgr.h"
#include "framework/z_camera_mgr.h"
#include "framework/z_game_mgr.h"
#include "gameplay/game_scene.h"
#include "gameplay/k_chicken.h"
#include "ui/scale_ease_in_out.h"
#include "tools/picture_scene.h"
#include "tools/solve_command.h"
#include "tools/worker_pool.h"

namespace tools {

namespace {

// Replays kicks headless in the real game and turns the holds that score into a table, a heat map
// and an exit code. Solve deals the levels out to forked workers; each builds its own Table, runs
// SolveLevel on its share and sends the results home as text through Encode and Decode. One kick
// is SetUpKick followed by FlyToVerdict, and both find the game through static instances, so a
// started game must exist before either is called. The merged report is put in level order before
// neighbouring levels are compared. Windows are not stored: they are worked out from the score
// rows each time they are needed.
constexpr double kFrame = 1.0 / 60.0;
// Game seconds per real second. Holds are kept in real seconds while the wind-up runs in game
// seconds, so its 6 game seconds last 6 / 1.1 = 5.45 real ones.
constexpr double kTimeScale = 1.1;
// A kick still unjudged this long after it was made is a fault of the level or of the world.
constexpr double kMaxFlightSeconds = 20;

/// The strength of a kick released `frames` frames after the press (the wind-up tween takes its start
/// value in the press frame, then turns 170 degrees over 6 game seconds).
float StrengthAfter(long frames) {
    // The press frame adds no time, hence frames - 1. For 60 frames: 59/60 * 1.1 = 1.08 game
    // seconds, 30.6 degrees wound, strength 1.23. The full 170 degrees give 6.8.
    const double elapsed = double(std::max(0L, frames - 1)) * kFrame * kTimeScale;
    const double wound = 170.0 * std::min(1.0, elapsed / 6.0);
    // Frames 0 and 1 both land here, with 360 / 25 = 14.4, over twice the full wind-up. This must
    // come before the floor below, which would turn a zero wind-up into the weakest kick instead.
    if (wound <= 0) return 360.0f / 25.0f;
    // The floor of 0.5 holds until 12.5 degrees are wound, so holds from 2 frames up to about 0.4
    // real seconds all kick with the same strength.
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
        leftOut_ = LeaveOutPictureWork(engine_);
    }
    int levels() const { return int(gs_->m_listPolePosition.size()); }

    enum class Outcome { SCORED, MISSED, UNJUDGED };
    /// Plays one kick at `level`.
    Outcome Kick(int level, float strength, int draw) {
        SetUpKick(engine_, level, strength, draw);
        const bool judged = FlyToVerdict(engine_);
        const bool scored = judged && gs_->m_currentLevel > level;
        EndKick(engine_, leftOut_);
        return scored ? Outcome::SCORED : (judged ? Outcome::MISSED : Outcome::UNJUDGED);
    }

private:
    engine::Engine engine_;
    game::GameScene* gs_ = nullptr;
    PictureWork leftOut_;
};

} // namespace

// Force and torque both grow with strength, the angle stays at 72. The draw merely shifts the
// torque: strength 0.5 with draw -5 gives force 300 and torque -5 - 35 = -40, while draw 14 gives
// -21.
KickPush KickPushOf(float strength, int draw) { return {strength * 600, 72, float(draw) + strength * -70}; }

void SetUpKick(engine::Engine& engine, int level, float strength, int draw) {
    PlaceKick(engine, level);
    SettleAndKick(engine, strength, draw);
}

void PlaceKick(engine::Engine& engine, int level) {
    game::GameScene* gs = game::GameScene::instance;
    const std::string& key = game::ZGameMgr::instance->m_listLeaderboard[0].saveName;
    gs->m_currentMode = 0;
    engine.prefs().SetInt(key, level);
    gs->SetupLevel();
    gs->ChangeObstacle();
}

void SettleAndKick(engine::Engine& engine, float strength, int draw) {
    game::GameScene* gs = game::GameScene::instance;
    for (int i = 0; i < 6; ++i) engine.Frame(kFrame);
    gs->m_ekState = game::KGAME_STATE::KICKED;
    gs->currentStrength = strength;
    const KickPush push = KickPushOf(strength, draw);
    gs->m_scriptCharacter->Kick(push.force, push.angle, push.torque);
}

bool FlyToVerdict(engine::Engine& engine) {
    // 20 seconds at 60 frames a second is about 1200 frames. The limit counts simulated time, so a
    // slow machine does not change the outcome.
    const long maxFrames = long(kMaxFlightSeconds / kFrame);
    for (long f = 0; f < maxFrames && game::GameScene::instance->m_ekState != game::KGAME_STATE::RESULT; ++f)
        engine.Frame(kFrame);
    // The state is read again because the loop may have ended on the frame limit, and the last
    // frame allowed may still have brought the verdict.
    return game::GameScene::instance->m_ekState == game::KGAME_STATE::RESULT;
}

namespace {

/// Every component of type T in the loaded scenes, on inactive objects too.
template <class T> std::vector<T*> AllOfType(engine::Engine& engine) {
    std::vector<T*> out;
    for (engine::Scene* scene : {&engine.scenes().activeScene(), &engine.scenes().persistentScene()})
        for (const auto& object : scene->objects())
            for (const auto& c : object->components())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

} // namespace

PictureWork LeaveOutPictureWork(engine::Engine& engine, RandomDraws draws) {
    // Disabled, not asleep: a behaviour asleep wakes again when its object is shown.
    for (auto* b : AllOfType<engine::CameraCover>(engine)) b->SetEnabled(false);
    if (draws == RandomDraws::DO_NOT_MATTER) {
        // The icon draws its rhythm when it is shown again, the shake its jolts in every frame.
        for (auto* b : AllOfType<game::ScaleEaseInOut>(engine)) b->SetEnabled(false);
        for (auto* b : AllOfType<game::ZCameraMgr>(engine)) b->SetEnabled(false);
    }
    // The game still sets off their bursts (drawing from the random source as before); EndKick drops them.
    PictureWork work;
    for (auto* b : AllOfType<engine::ParticleSystem>(engine)) {
        b->SetEnabled(false);
        work.sparks.emplace_back(b);
    }
    return work;
}

void EndKick(engine::Engine& engine, const PictureWork& leftOut) {
    // The verdict's delayed set-ups and the reward button's blink belong to a game, not to the solver.
    engine.tweens().CancelAll();
    if (game::ZRewardsMgr::instance) game::ZRewardsMgr::instance->StopBlinking();
    for (const auto& sparks : leftOut.sparks)
        if (engine::ParticleSystem* p = sparks.get()) p->Clear();
}

// Works down the columns of scores: a draw counts once if it scores at one hold or more. If 15
// draws each score somewhere the share is 0.75, even when no single hold scores with more than two
// of them. The quick taps are not in scores and do not count.
double LevelResult::drawShare() const {
    int any = 0;
    for (int d = 0; d < kDraws; ++d) {
        bool anyHold = false;
        for (const auto& row : scores) anyHold = anyHold || row[size_t(d)];
        any += anyHold;
    }
    return double(any) / kDraws;
}

// Merges neighbouring grid holds that score with at least one draw. With 0, 3, 5, 0 and 2 scoring
// draws at 0.05 to 0.25 s, the result is 0.10-0.15 with share 0.25 and 0.25-0.25 with share 0.10.
// A lone hold makes a window of zero width.
std::vector<LevelResult::Window> LevelResult::windows() const {
    std::vector<Window> out;
    for (size_t h = 0; h < holds.size(); ++h) {
        const int n = int(std::count(scores[h].begin(), scores[h].end(), true));
        if (n == 0) continue;
        const double share = double(n) / kDraws;
        // The previous row decides whether the last window is still open; a non-empty out alone
        // would join windows across a gap.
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
    // Goes one step past the last hold, where all is false, so that a run reaching the end of the
    // grid is closed and measured like the others.
    for (size_t h = 0; h <= holds.size(); ++h) {
        const bool all = h < holds.size() && std::count(scores[h].begin(), scores[h].end(), true) == kDraws;
        if (all && !inRun) start = h;
        // The share test lets the first run win even when it is a single hold of zero width. After
        // that a run must be strictly wider, so the earlier of two equal runs stays. inRun implies
        // h is at least 1, which keeps h - 1 in range.
        if (!all && inRun && (best.share == 0 || holds[h - 1] - holds[start] > best.to - best.from))
            best = {holds[start], holds[h - 1], 1};
        inRun = all;
    }
    return best;
}

namespace {

// With a step of 0.05 s the grid holds 109 times, 0.05 to 5.45, so a level costs 109 * 20 kicks
// plus 40 quick taps: 2220 in all.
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
        // On a very fine grid the first holds round to 0 or 1 frames, which are the taps already
        // played above. Skipping them before the push keeps holds and scores the same length.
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
    // 17 significant digits bring a double back unchanged, so hold times after Decode equal the
    // ones the worker computed.
    out.precision(17);
    for (const auto& r : results) {
        // The header line carries level, kicks, unjudged and the number of holds, and that number
        // tells Decode how many lines follow. Each of those is a hold time, a space and 20 digits,
        // one per draw.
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
        // r is reused for each level and copied into results, so its rows must be emptied or a
        // level would also carry those of the levels before it.
        r.holds.clear();
        r.scores.clear();
        for (size_t h = 0; h < count; ++h) {
            double hold = 0;
            std::string bits;
            // The length check matters later: drawShare indexes each row up to kDraws without
            // looking at its size.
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

// Starts a whole game just to count levels, and it is destroyed on return, before Solve forks.
// Content that cannot be built thus throws in the parent with its own message, where a failing
// worker yields only a general one.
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

    const int workers = WorkerCount(options.workers, levels.size());
    const auto texts = RunInWorkers(workers, [&](int w) {
        std::vector<LevelResult> mine;
        for (size_t i = size_t(w); i < levels.size(); i += size_t(workers)) {
            // Each level in a game of its own: a world that has played other levels keeps their history
            // (the broad phase's tree, the order of its contacts, the solver's warm starts), and that
            // history moves a kick's flight by enough to turn a verdict. A level's row must not depend on
            // which levels the same worker played before it, and so not on the number of workers.
            Table table;
            mine.push_back(SolveLevel(table, levels[i], step));
        }
        return Encode(mine);
    });
    for (const std::string& text : texts)
        for (auto& r : Decode(text)) report.levels.push_back(std::move(r));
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

// Returns 0 both when nothing scores and when the windows are single holds, so a width of 0 does
// not prove that a level is unplayable.
double BestWindow(const LevelResult& level) {
    double best = 0;
    for (const auto& w : level.windows()) best = std::max(best, w.to - w.from);
    return best;
}

std::vector<int> EasierThanTheLevelBefore(const SolverReport& report) {
    std::vector<int> out;
    // Widths are multiples of the step, and the factor 1.001 keeps rounding from making a
    // difference of exactly one step count. At a step of 0.05, going from 0.30 to 0.35 is accepted
    // and to 0.40 is listed. The first level has nothing to be compared with.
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
        // The share, not the width, tells whether a sure window exists: a single sure hold prints
        // 0.00, none prints a dash. The setw just above applies to whichever of the two is
        // written.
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
    // Leaves the fixed format of the table, so the precision of 3 now means significant digits.
    // The 1e-9 guards the division for a report that took no time, such as an empty one.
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

namespace {

/// The colour of a cell by the share of draws that score: dark blue for none, through green to bright
/// yellow for every draw.
engine::Rgba8 Shade(double share) {
    // Zero has its own colour, so even one draw in 20 stands out: it gives red 12 and green 126
    // against the dark blue. A share of 1 gives 255, 255, 40.
    if (share <= 0) return {30, 40, 70, 255};
    return {static_cast<uint8_t>(255 * share), static_cast<uint8_t>(120 + 135 * share), 40, 255};
}

} // namespace

bool WritePicture(const SolverReport& report, const std::string& path, std::string& error) {
    if (report.levels.empty()) {
        error = "no levels to draw";
        return false;
    }
    constexpr int kCell = 8, kLeft = 84, kTop = 96, kRight = 40, kBottom = 170;
    // The first level's grid sets the columns for the whole map; the loop below also checks each
    // level's own row count, so a shorter one is not read past its end.
    const auto& holds = report.levels.front().holds;
    const int cols = static_cast<int>(holds.size());
    const int rows = static_cast<int>(report.levels.size());
    const int mapW = cols * kCell, mapH = rows * kCell;
    // For 109 holds the map is 872 pixels wide and the picture 996. The minimum of 640 keeps room
    // for the titles and the key when there are few columns.
    const int width = std::max(kLeft + mapW + kRight, 640), height = kTop + mapH + kBottom;

    auto map = std::make_shared<engine::Image>(mapW, mapH);
    for (int y = 0; y < rows; ++y) {
        const LevelResult& r = report.levels[static_cast<size_t>(y)];
        for (int x = 0; x < cols && x < static_cast<int>(r.scores.size()); ++x) {
            const auto& row = r.scores[static_cast<size_t>(x)];
            const engine::Rgba8 c = Shade(static_cast<double>(std::count(row.begin(), row.end(), true)) / kDraws);
            // A hair of background between rows, so the levels read apart.
            for (int py = 0; py < kCell - 1; ++py)
                for (int px = 0; px < kCell; ++px) map->Set(x * kCell + px, y * kCell + py, c);
        }
    }

    PictureScene scene(width, height);
    using engine::TextAlign;
    scene.Text(0, 14, width, 40, "Which holds score, level by level", 30, TextAlign::CENTER);
    scene.Text(0, 54, width, 26, "one row per level, one column per hold time",
               16, TextAlign::CENTER);
    scene.Picture(kLeft, kTop, map);
    const engine::Color axis{0.75f, 0.8f, 0.9f, 1};
    // Level numbers down the left: the first, then every fifth.
    scene.Text(0, kTop - 24, kLeft - 12, 20, "level", 16, TextAlign::RIGHT);
    for (int y = 0; y < rows; ++y) {
        const int level = report.levels[static_cast<size_t>(y)].level;
        if (level != report.levels.front().level && level % 5 != 0) continue;
        scene.Fill(kLeft - 6, kTop + y * kCell + kCell / 2 - 1, 5, 1, axis);
        scene.Text(0, kTop + y * kCell + kCell / 2 - 10, kLeft - 10, 20, std::to_string(level), 15, TextAlign::RIGHT);
    }
    // Hold seconds along the bottom, every half second.
    for (int x = 0; x < cols; ++x) {
        const double t = holds[static_cast<size_t>(x)];
        const double halves = t * 2;
        // Holds come from repeated addition, so a half second is matched with a tolerance, not
        // exactly. A step of 0.05 labels each tenth column; a step of 0.3 labels 1.5, 3.0 and 4.5.
        if (std::abs(halves - std::round(halves)) > 1e-6) continue;
        const int cx = kLeft + x * kCell + kCell / 2;
        scene.Fill(cx, kTop + mapH + 2, 1, 6, axis);
        std::ostringstream label;
        label << std::fixed << std::setprecision(1) << t;
        scene.Text(cx - 30, kTop + mapH + 10, 60, 20, label.str(), 15, TextAlign::CENTER);
    }
    scene.Text(kLeft, kTop + mapH + 34, mapW, 22, "hold (real seconds)", 16, TextAlign::CENTER);
    // The key: a swatch for none of the 20 draws, then the colours from one draw to all of them.
    const int swatchW = 40, gap = 60, rampW = 260, keyW = swatchW + gap + rampW;
    const int keyX = (width - keyW) / 2, keyY = kTop + mapH + 84;
    auto none = std::make_shared<engine::Image>(swatchW, 16);
    auto ramp = std::make_shared<engine::Image>(rampW, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < swatchW; ++x) none->Set(x, y, Shade(0));
        for (int x = 0; x < rampW; ++x)
            ramp->Set(x, y, Shade((1.0 + (kDraws - 1.0) * x / (rampW - 1)) / kDraws));
    }
    scene.Text(0, keyY - 28, width, 22, "share of the 20 torque draws that score", 16, TextAlign::CENTER);
    scene.Picture(keyX, keyY, none);
    scene.Picture(keyX + swatchW + gap, keyY, ramp);
    scene.Text(keyX + swatchW / 2 - 50, keyY + 20, 100, 20, "none", 15, TextAlign::CENTER);
    scene.Text(keyX + swatchW + gap - 50, keyY + 20, 100, 20, "1 of 20", 15, TextAlign::CENTER);
    scene.Text(keyX + swatchW + gap + rampW / 2 - 50, keyY + 20, 100, 20, "half", 15, TextAlign::CENTER);
    scene.Text(keyX + keyW - 50, keyY + 20, 100, 20, "all 20", 15, TextAlign::CENTER);
    if (!scene.Write(path)) {
        error = scene.LastError();
        if (error.empty()) error = "the picture could not be drawn";
        return false;
    }
    return true;
}

int RunSolveCommand(const SolverOptions& options, std::ostream& out, std::ostream& err) {
    SolverReport report;
    const int unplayable = SolvePrintAndDraw(options, out, err, report, Solve, PrintReport, WritePicture);
    // Exit code 1 means that solving or drawing failed, with the message already written. Code 3
    // below means that the run finished but found a fault in the levels.
    if (unplayable < 0)
        return 1;
    if (unplayable > 0) err << "solve: " << unplayable << " level(s) cannot be scored\n";
    if (report.unjudged > 0) err << "solve: " << report.unjudged << " kick(s) were never judged\n";
    // The printed table names easier levels in any case; they change the exit code only when
    // checkRamp is set.
    const bool rampBroken = options.checkRamp && !EasierThanTheLevelBefore(report).empty();
    if (rampBroken) err << "solve: some levels are easier than the level before\n";
    return unplayable > 0 || report.unjudged > 0 || rampBroken ? 3 : 0;
}

} // namespace tools
