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

// The measured parts of a kick are the solver's own halves and the bare steps, out of line so that a
// profiler can count exactly them, e.g.
// valgrind --tool=callgrind --collect-atstart=no --toggle-collect='tools::PlaceKick*'
//   --toggle-collect='tools::SettleAndKick*' --toggle-collect='tools::FlyToVerdict*' --toggle-collect='*StepBare*'

/// The solver's kick, as it plays it: in a game with the solver's frames (the picture's work left out),
/// set the level up, six frames for the world to settle the can on the kicker, the kick, then frames
/// until the verdict. The bare loop copies the world at the kick and steps it as often as the game did
/// in flight, with the same force and torque on the can; `ratio` is the game's time per step, set-up
/// included, against that bare flight's.
/// The set-up's steps have the can lying on the kicker, dearer than a flight's, and those were in the game's
/// time only; so the world is also copied as the set-up leaves it, just before its frames, and stepped bare
/// as often as they did: `like_for_like_ratio` is the game's whole kick against both bare runs.
/// The argument is the number of kicks played at a level before the next: 1 moves the pole and the cup
/// at every kick; the solver itself plays a level's 2,000-odd kicks in a row, so at 50 the set-up costs
/// about what it does there.
void BM_KickLoopAgainstBareBox2D(benchmark::State& state) {
    const int kicksPerLevel = int(state.range(0));
    bench::StartedGame started;
    engine::Engine& engine = started.engine;
    game::GameScene* gs = game::GameScene::instance;
    const tools::PictureWork leftOut = tools::LeaveOutPictureWork(engine);
    double gameUs = 0, bareUs = 0, flightUs = 0, bareSettleUs = 0;
    long gameSteps = 0, bareSteps = 0;
    int kick = 0;
    for (auto _ : state) {
        const int level = 1 + (kick / kicksPerLevel) % 4;
        const float strength = 2.0f + float(kick % 5);
        const int draw = -5 + (kick * 7) % 20;
        ++kick;

        const int stepsBefore = engine.physics().stepCount();
        auto t0 = Clock::now();
        tools::PlaceKick(engine, level);
        // What the first settling step would push first (the can put back, the cup moved), pushed now so
        // that the copy sees it; that step then finds nothing to push.
        engine.physics().PushMovedTransforms();
        auto t1 = Clock::now();
        bench::BareWorld settling = bench::CopyWorld(engine.physics().world());
        auto t2 = Clock::now();
        tools::SettleAndKick(engine, strength, draw);
        auto t3 = Clock::now();
        const int settleSteps = engine.physics().stepCount() - stepsBefore;
        // The world as the kick leaves it (off the clock).
        b2Body* can = gs->m_objectCan->GetComponent<engine::RigidBody2D>()->body();
        bench::BareWorld bare = bench::CopyWorld(engine.physics().world(), can);
        const int flightFrom = engine.physics().stepCount();
        auto t4 = Clock::now();
        tools::FlyToVerdict(engine);
        auto t5 = Clock::now();
        tools::EndKick(engine, leftOut);
        const int flightSteps = engine.physics().stepCount() - flightFrom;
        const auto gameTime = (t1 - t0) + (t3 - t2) + (t5 - t4);
        gameUs += std::chrono::duration<double, std::micro>(gameTime).count();
        flightUs += std::chrono::duration<double, std::micro>(t5 - t4).count();
        gameSteps += engine.physics().stepCount() - stepsBefore;

        const tools::KickPush push = tools::KickPushOf(strength, draw);
        const float rad = push.angle * engine::kDeg2Rad;
        bare.followed->ApplyForceToCenter(b2Vec2(std::cos(rad) * push.force, std::sin(rad) * push.force), true);
        bare.followed->ApplyTorque(push.torque, true);
        auto t6 = Clock::now();
        bench::StepBare(*bare.world, flightSteps);
        auto t7 = Clock::now();
        bench::StepBare(*settling.world, settleSteps);
        auto t8 = Clock::now();
        bareUs += std::chrono::duration<double, std::micro>(t7 - t6).count();
        bareSettleUs += std::chrono::duration<double, std::micro>(t8 - t7).count();
        bareSteps += flightSteps;
        state.SetIterationTime(std::chrono::duration<double>(gameTime).count());
    }
    const double game = gameUs / double(gameSteps), floor = bareUs / double(bareSteps);
    state.counters["game_us_per_step"] = game;
    state.counters["bare_us_per_step"] = floor;
    state.counters["ratio"] = game / floor;
    state.counters["like_for_like_ratio"] = gameUs / (bareUs + bareSettleUs);
    // The halves apart: the flight's frames against the bare steps of the same flight, and the set-up.
    state.counters["flight_ratio"] = flightUs / double(bareSteps) / floor;
    state.counters["setup_us_per_kick"] = (gameUs - flightUs) / double(kick);
    state.counters["bare_setup_us_per_kick"] = bareSettleUs / double(kick);
    state.counters["setup_steps_per_kick"] = double(gameSteps - bareSteps) / double(kick);
}
BENCHMARK(BM_KickLoopAgainstBareBox2D)->Arg(1)->Arg(50)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
