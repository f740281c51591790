// SPDX-License-Identifier: MIT
// Start-up to the first picture, as the headless driver's `screenshot` step makes it at 1080 x 1920: the
// program itself from exec to exit (loading its shared libraries and leaving included) with a new data
// folder and with one whose art cache is warm, also against a bare start of it in the same run; the whole path in-process (engine, scene build, first
// frame, the frame drawn and written as a PNG) with an empty and with a warm art cache; and its big
// parts alone: rasterising the largest art the first frame shows, reading it back from the cache, and
// writing the PNG.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "content/scenes.h"
#include "engine/core/engine.h"
#include "engine/render/sprite_recipe.h"
#include "engine/resources/raster_cache.h"
#include "engine/resources/resource_store.h"
#include "engine/video/offscreen_renderer.h"
#include "engine/video/png_file.h"
#include "support/started_game.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using bench::TempDir;

/// One start, as `tinbounce --headless` runs it up to its first screenshot.
bool StartAndShoot(const std::string& dataDir, const std::string& shot) {
    engine::Engine engine{bench::QuietConfig(dataDir)};
    engine::OffscreenRenderer pictures(engine);
    engine.SetRenderer(&pictures);
    engine.resources().PrepareClips(); // as the driver does before it builds the game
    content::StartGameOrThrow(engine);
    engine.Frame(bench::kFrameSeconds);
    return pictures.WritePngNow(shot);
}

void BM_StartToFirstScreenshot_NoCache(benchmark::State& state) {
    TempDir dir;
    for (auto _ : state)
        if (!StartAndShoot("", dir.path() + "/shot.png"))
            state.SkipWithError("screenshot failed");
}
BENCHMARK(BM_StartToFirstScreenshot_NoCache)->Unit(benchmark::kMillisecond);

void BM_StartToFirstScreenshot_WarmCache(benchmark::State& state) {
    TempDir dir;
    StartAndShoot(dir.path(), dir.path() + "/shot.png"); // fills the cache, off the clock
    for (auto _ : state)
        if (!StartAndShoot(dir.path(), dir.path() + "/shot.png"))
            state.SkipWithError("screenshot failed");
}
BENCHMARK(BM_StartToFirstScreenshot_WarmCache)->Unit(benchmark::kMillisecond);

/// The program the benchmarks start: this build's, or another build named by TB_BENCH_BINARY, so two
/// builds can be timed one after the other in the same session.
const char* Binary() {
    const char* other = std::getenv("TB_BENCH_BINARY");
    return other && *other ? other : TB_BINARY;
}

/// `tinbounce --headless --data-dir DIR --script SCRIPT` run to its end; false unless it exits with 0.
bool RunProgram(const std::string& dataDir, const std::string& script) {
    std::vector<std::string> args = {Binary(), "--headless", "--data-dir", dataDir, "--script", script};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, Binary(), &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    int status = 0;
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// The program's start to its first screenshot and exit; `warm`: the data folder holds the art cache of
/// an earlier start.
void BM_ProgramStartToFirstScreenshot(benchmark::State& state, bool warm) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TempDir dir;
    const std::string script = dir.path() + "/shot.tbs";
    std::ofstream(script) << "screenshot " << dir.path() << "/shot.png\n";
    int run = 0;
    if (warm && !RunProgram(dir.path() + "/data", script))
        state.SkipWithError("the program failed");
    for (auto _ : state) {
        // A cold start gets a data folder of its own each time, made and removed off the clock.
        state.PauseTiming();
        const std::string data = warm ? dir.path() + "/data" : dir.path() + "/data" + std::to_string(run++);
        state.ResumeTiming();
        if (!RunProgram(data, script))
            state.SkipWithError("the program failed");
        if (!warm) {
            state.PauseTiming();
            std::error_code ec;
            fs::remove_all(data, ec);
            state.ResumeTiming();
        }
    }
}
BENCHMARK_CAPTURE(BM_ProgramStartToFirstScreenshot, cold, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ProgramStartToFirstScreenshot, warm, true)->Unit(benchmark::kMillisecond)->UseRealTime();

double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

/// The first picture against a bare start of the same program, taken in turn in one run: the bare start
/// is `tinbounce --headless` with an empty script (the same libraries loaded, the engine and the game
/// built, its first frame run, and the exit), the first picture the same with one `screenshot` step.
/// Each gets a new data folder, as a first start has, or (`warm`) one an earlier start filled. The
/// counters are the medians of each and their ratio; the time is the two together.
void BM_FirstPictureAgainstBareStart(benchmark::State& state, bool warm) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TempDir dir;
    const std::string empty = dir.path() + "/empty.tbs", shot = dir.path() + "/shot.tbs";
    std::ofstream(empty).flush();
    std::ofstream(shot) << "screenshot " << dir.path() << "/shot.png\n";
    const std::string kept = dir.path() + "/kept";
    if (warm && !RunProgram(kept, shot))
        state.SkipWithError("the program failed");
    int run = 0;
    auto timed = [&](const std::string& script) {
        const std::string data = warm ? kept : dir.path() + "/data" + std::to_string(run++);
        const auto start = std::chrono::steady_clock::now();
        const bool ok = RunProgram(data, script);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        if (!ok)
            state.SkipWithError("the program failed");
        if (!warm) {
            std::error_code ec;
            fs::remove_all(data, ec);
        }
        return took.count();
    };
    std::vector<double> bare, picture;
    for (auto _ : state) {
        bare.push_back(timed(empty));
        picture.push_back(timed(shot));
        state.SetIterationTime((bare.back() + picture.back()) / 1000);
    }
    const double b = Median(bare), p = Median(picture);
    state.counters["bare_ms"] = b;
    state.counters["picture_ms"] = p;
    state.counters["ratio"] = b > 0 ? p / b : 0;
}
BENCHMARK_CAPTURE(BM_FirstPictureAgainstBareStart, fresh_data, false)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2);
BENCHMARK_CAPTURE(BM_FirstPictureAgainstBareStart, warm_data, true)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2);

engine::SpriteRecipe Recipe(const std::string& name) {
    engine::Engine engine{bench::QuietConfig()};
    const auto text = engine.resources().LoadText("art/" + name);
    return engine::SpriteRecipe::Parse(text.value_or(""), name);
}

/// The largest pictures of the first frame, at the sizes a 1080 x 1920 screen asks for.
void BM_Rasterize(benchmark::State& state, const char* name, float scale) {
    const engine::SpriteRecipe recipe = Recipe(name);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::Rasterize(recipe, scale));
}
BENCHMARK_CAPTURE(BM_Rasterize, hills_x8, "hills", 8.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Rasterize, sky_x16, "sky", 16.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Rasterize, earth_x16, "earth", 16.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Rasterize, cup_basin_x1, "cup_basin", 1.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Rasterize, button_x1, "button", 1.0f)->Unit(benchmark::kMillisecond);

void BM_RasterCacheRead_Hills(benchmark::State& state) {
    TempDir dir;
    const engine::SpriteRecipe recipe = Recipe("hills");
    const std::string key = "hills recipe";
    engine::RasterCache(dir.path()).Get("hills", key, 8, [&] { return engine::Rasterize(recipe, 8); });
    for (auto _ : state) {
        engine::RasterCache cache(dir.path()); // a new start: nothing in memory yet
        benchmark::DoNotOptimize(cache.Get("hills", key, 8, [] { return engine::Image(1, 1); }));
        if (cache.stats().fromDisk != 1)
            state.SkipWithError("the entry was not read from disk");
    }
}
BENCHMARK(BM_RasterCacheRead_Hills)->Unit(benchmark::kMillisecond);

void BM_WriteScreenshotPng(benchmark::State& state) {
    TempDir dir;
    const std::string shot = dir.path() + "/shot.png";
    StartAndShoot("", shot);
    const engine::Image frame = engine::PngFile::Read(shot);
    if (frame.empty())
        state.SkipWithError("no frame to write");
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::PngFile::Write(frame, shot));
    state.counters["file_KiB"] = double(fs::file_size(shot)) / 1024.0;
}
BENCHMARK(BM_WriteScreenshotPng)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
