// SPDX-License-Identifier: MIT
// Simulated kicks per second of the level solver on one core (one worker process), and the cost of a
// physics step in the solver's kicks against the same kicks stepped in bare Box2D in the same process.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <chrono>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/rigid_body_2d.h"
#include "gameplay/game_scene.h"
#include "support/bare_world.h"
#include "support/started_game.h"
#include "tools/level_solver.h"

static void BM_SolverKicksOneCore(benchmark::State& state) {
    tools::SolverOptions options;
    options.firstLevel = 1;
    options.lastLevel = 4;
    options.stepMs = 100;
    options.workers = 1;
    long kicks = 0;
    double seconds = 0;
    for (auto _ : state) {
        tools::SolverReport report = tools::Solve(options);
        kicks += report.kicks;
        seconds += report.seconds;
    }
    state.counters["kicks_per_second"] = double(kicks) / seconds;
}
BENCHMARK(BM_SolverKicksOneCore)->Unit(benchmark::kMillisecond)->Iterations(3);

namespace {

using Clock = std::chrono::steady_clock;

// The measured parts of a kick are the solver's own two halves and the bare steps, out of line so that
// a profiler can count exactly them, e.g.
// valgrind --tool=callgrind --collect-atstart=no --toggle-collect='tools::SetUpKick*'
//   --toggle-collect='tools::FlyToVerdict*' --toggle-collect='*StepBare*'

/// The solver's kick, as it plays it: in a game with the solver's frames (the picture's work left out),
/// set the level up, six frames for the world to settle the can on the kicker, the kick, then frames
/// until the verdict. The bare loop copies the world at the kick and
/// steps it as often as the game did in flight, with the same force and torque on the can.
/// The argument is the number of kicks played at a level before the next: 1 moves the pole and the cup
/// at every kick; the solver itself plays a level's 2,000-odd kicks in a row, so at 50 the set-up costs
/// about what it does there.
void BM_KickLoopAgainstBareBox2D(benchmark::State& state) {
    const int kicksPerLevel = int(state.range(0));
    bench::StartedGame started;
    engine::Engine& engine = started.engine;
    game::GameScene* gs = game::GameScene::instance;
    const tools::PictureWork leftOut = tools::LeaveOutPictureWork(engine);
    double gameUs = 0, bareUs = 0;
    long gameSteps = 0, bareSteps = 0;
    int kick = 0;
    for (auto _ : state) {
        const int level = 1 + (kick / kicksPerLevel) % 4;
        const float strength = 2.0f + float(kick % 5);
        const int draw = -5 + (kick * 7) % 20;
        ++kick;

        const int stepsBefore = engine.physics().stepCount();
        auto t0 = Clock::now();
        tools::SetUpKick(engine, level, strength, draw);
        auto t1 = Clock::now();
        // The world as the kick leaves it (off the clock).
        b2Body* can = gs->m_objectCan->GetComponent<engine::RigidBody2D>()->body();
        bench::BareWorld bare = bench::CopyWorld(engine.physics().world(), can);
        const int flightFrom = engine.physics().stepCount();
        auto t2 = Clock::now();
        tools::FlyToVerdict(engine);
        auto t3 = Clock::now();
        tools::EndKick(engine, leftOut);
        const int flightSteps = engine.physics().stepCount() - flightFrom;
        gameUs += std::chrono::duration<double, std::micro>((t1 - t0) + (t3 - t2)).count();
        gameSteps += engine.physics().stepCount() - stepsBefore;

        const tools::KickPush push = tools::KickPushOf(strength, draw);
        const float rad = push.angle * engine::kDeg2Rad;
        bare.followed->ApplyForceToCenter(b2Vec2(std::cos(rad) * push.force, std::sin(rad) * push.force), true);
        bare.followed->ApplyTorque(push.torque, true);
        auto t4 = Clock::now();
        bench::StepBare(*bare.world, flightSteps);
        bareUs += std::chrono::duration<double, std::micro>(Clock::now() - t4).count();
        bareSteps += flightSteps;
        state.SetIterationTime(std::chrono::duration<double>((t1 - t0) + (t3 - t2)).count());
    }
    const double game = gameUs / double(gameSteps), floor = bareUs / double(bareSteps);
    state.counters["game_us_per_step"] = game;
    state.counters["bare_us_per_step"] = floor;
    state.counters["ratio"] = game / floor;
}
BENCHMARK(BM_KickLoopAgainstBareBox2D)->Arg(1)->Arg(50)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
