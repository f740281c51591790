// SPDX-License-Identifier: MIT
// Timed routines: waits in game time, end of frame, next frame, conditions; stop by name; owner gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/core/engine.h"
#include "engine/routine/routine.h"
#include "test_support.h"

using namespace engine;

namespace {

// Tests coroutine routines that a behaviour starts by name and the engine resumes as frames go by.
// The routines of this class write to a log what they reached and in which frame, so a test starts
// one, runs a number of frames and compares the log. Each is static and takes its host as a
// parameter, which the coroutine keeps across its waits. The fixture owns the engine, and the
// tests check its routine count to see that ended routines are gone.
class Host : public Behaviour {
public:
    std::vector<std::string> log;
    bool flag = false;

    static Routine Waits(Host* self) {
        self->log.push_back("start");
        co_await WaitForSeconds{0.5f};
        self->log.push_back("after 0.5s @" + std::to_string(Time::frameCount()));
        co_await WaitNextFrame{};
        self->log.push_back("next @" + std::to_string(Time::frameCount()));
        co_await WaitForEndOfFrame{};
        self->log.push_back("eof @" + std::to_string(Time::frameCount()));
        // The condition is looked at again in later frames, so it captures the host pointer by
        // value and reads the flag through it each time.
        co_await WaitUntil{[self] { return self->flag; }};
        self->log.push_back("flag");
    }
    // The tag is taken by value: the coroutine keeps its own copy, while a reference to the
    // caller's temporary would dangle after the first wait.
    static Routine Forever(Host* self, std::string tag) {
        // Never finishes by itself, so it suits tests in which something else has to end it.
        for (;;) {
            self->log.push_back(tag);
            co_await WaitNextFrame{};
        }
    }
    static Routine StopsItself(Host* self) {
        self->log.push_back("once");
        co_await WaitNextFrame{};
        // Asks for the stop from inside the running routine. The coroutine cannot be destroyed
        // while it runs, so the next line is still logged and the wait after it is the last.
        self->StopRoutine("self");
        self->log.push_back("still runs to its next wait");
        co_await WaitNextFrame{};
        self->log.push_back("never");
    }
    // Waits for the end of the frame from its start, and again right after that wait.
    static Routine EndsOfFrames(Host* self) {
        co_await WaitForEndOfFrame{};
        self->log.push_back("eof @" + std::to_string(Time::frameCount()));
        co_await WaitForEndOfFrame{};
        self->log.push_back("eof again @" + std::to_string(Time::frameCount()));
        co_await WaitNextFrame{};
        self->log.push_back("next @" + std::to_string(Time::frameCount()));
        co_await WaitForEndOfFrame{};
        self->log.push_back("eof last @" + std::to_string(Time::frameCount()));
    }
    static Routine Throws(Host* self) {
        // Waits first, so that the exception arises while the engine resumes the routine and not
        // inside StartRoutine.
        co_await WaitNextFrame{};
        self->log.push_back("before throw");
        throw std::runtime_error("bad routine");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    // Declared before host, whose initialiser uses it: members are initialised in the order of
    // their declaration.
    Engine engine{testing_support::QuietConfig()};
    Host& host = engine.scenes().CreateObject("host").AddComponent<Host>();
    void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
};

TEST_F(RoutineTest, WaitsResumeAtTheRightFrames) {
    host.StartRoutine("r", Host::Waits(&host));
    EXPECT_EQ(host.log, (std::vector<std::string>{"start"})) << "runs at once up to its first wait";
    Frames(6); // 0.1 s a frame: 0.5 s has passed in frame 5
    ASSERT_GE(host.log.size(), 4u);
    EXPECT_EQ(host.log[1], "after 0.5s @5");
    EXPECT_EQ(host.log[2], "next @6");
    EXPECT_EQ(host.log[3], "eof @6");
    // The routine is now waiting for the flag, which no frame sets by itself.
    EXPECT_TRUE(host.IsRoutineRunning("r"));
    host.flag = true;
    Frames(1);
    EXPECT_EQ(host.log.back(), "flag");
    EXPECT_FALSE(host.IsRoutineRunning("r"));
}

// However a routine came to wait for the end of a frame (its start, the end-of-frame pass itself, the
// routine phase), it resumes at the end of the next frame.
TEST_F(RoutineTest, EndOfFrameWaitsResumeFromWhereverTheyBegan) {
    host.StartRoutine("r", Host::EndsOfFrames(&host));
    Frames(4);
    // Started outside a frame, it resumes at the end of frame 1. The next wait begins in that same
    // pass and so runs to the end of frame 2, not straight on. After the routine phase of frame 3
    // the last wait ends in frame 3 itself.
    EXPECT_EQ(host.log, (std::vector<std::string>{"eof @1", "eof again @2", "next @3", "eof last @3"}));
    EXPECT_FALSE(host.IsRoutineRunning("r"));
}

TEST_F(RoutineTest, WaitsFollowGameTime) {
    engine.time().SetTimeScale(0.5f);
    host.StartRoutine("r", Host::Waits(&host));
    // The time scale halves 0.125 to 0.0625, so seven frames give 0.4375 and the eighth reaches
    // exactly 0.5.
    Frames(7, 0.125); // binary-exact steps of 0.0625 game seconds
    EXPECT_EQ(host.log.size(), 1u) << "0.4375 game seconds so far";
    Frames(1, 0.125);
    ASSERT_EQ(host.log.size(), 2u);
    EXPECT_EQ(host.log[1], "after 0.5s @8");
}

TEST_F(RoutineTest, StopByNameOwnerDeactivationAndDestruction) {
    host.StartRoutine("a", Host::Forever(&host, "a"));
    host.StartRoutine("b", Host::Forever(&host, "b"));
    host.StopRoutine("a");
    // Both routines logged their tag on starting; clearing leaves only what the frame adds.
    host.log.clear();
    Frames(1);
    EXPECT_EQ(host.log, (std::vector<std::string>{"b"}));

    host.SetEnabled(false); // a disable keeps routines; deactivating the object ends them
    EXPECT_TRUE(host.IsRoutineRunning("b"));
    host.SetEnabled(true);
    host.object().SetActive(false);
    EXPECT_FALSE(host.IsRoutineRunning("b"));
    // The object is active again so that "c" can be started and then be ended by the destruction
    // alone.
    host.object().SetActive(true);

    host.StartRoutine("c", Host::Forever(&host, "c"));
    engine.scenes().Destroy(&host.object());
    // Destruction is carried out at the end of a frame, so one has to pass before the count is
    // checked.
    Frames(1);
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, AStopAskedForDuringATickTakesEffectAfterIt) {
    host.StartRoutine("self", Host::StopsItself(&host));
    // The first frame resumes it and takes the stop; the other two would bring out "never" if it
    // were still alive.
    Frames(3);
    EXPECT_EQ(host.log, (std::vector<std::string>{"once", "still runs to its next wait"}));
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, AThrowingRoutineIsLoggedAndEnds) {
    host.StartRoutine("t", Host::Throws(&host));
    // It throws in the first frame; the second shows that it is not resumed again.
    Frames(2);
    EXPECT_EQ(host.log, (std::vector<std::string>{"before throw"}));
    EXPECT_TRUE(testing_support::Logged(engine, LogLevel::ERROR,
                                        "Exception in routine 't' of Host on 'host': bad routine"));
    EXPECT_EQ(engine.routines().count(), 0u);
}

} // namespace
