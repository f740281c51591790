// SPDX-License-Identifier: MIT
// Tweens: the first-tick rule, exact ends, delays, loops, rotations, and callbacks that cancel or start
// tweens while the manager is updating.
#include "engine/tween/tween_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/logger.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "test_support.h"

namespace engine {
namespace {

// Stands in for a drawable: it keeps the last alpha written, so a test can read back what the
// tween set. Being both a Component and a Tintable, it can hang on an object and still be faded
// through the interface.
struct FakeTint : Component, Tintable {
    explicit FakeTint(float a) : value(a) {}
    float alpha() const override { return value; }
    void SetAlpha(float a) override { value = a; }
    float value;
};

class TweenManagerTest : public ::testing::Test {
protected:
    SceneObject& Make(const char* name, SceneObject* parent = nullptr) {
        return engine.scenes().CreateObject(name, parent);
    }
    // Counts over the whole log. Each test builds its own engine, so the number covers that test
    // alone, setup included.
    size_t ErrorCount() {
        size_t n = 0;
        for (const LogEntry& e : engine.log().entries()) n += e.level == LogLevel::ERROR ? 1 : 0;
        return n;
    }

    Engine engine{testing_support::QuietConfig()};
    // Bound from the engine, so it must stay declared after it: members are initialised in the
    // order of declaration.
    TweenManager& tweens = engine.tweens();
};

// ---- every kind: start captured at the first tick, linear middle, end on the dot ----

struct KindCase {
    // One kind of tween. The start function makes a tween of one second, and read reduces the
    // object to the single number that the tween drives. The three expected numbers are for 0, 0.5
    // and 1 second after the first tick, on a linear ease.
    const char* name;
    std::function<TweenHandle(TweenManager&, SceneObject&)> start;
    std::function<float(SceneObject&)> read;
    float first, middle, end;
};
// Found by googletest through the argument's type, so a failing case prints its name instead of
// the raw bytes of the struct.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }


class TweenKindTest : public TweenManagerTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(TweenKindTest, FirstTickHoldsThenProgressesToTheEndAndCompletesOnce) {
    const KindCase& c = GetParam();
    // A parent offset tells world moves from local ones.
    SceneObject& parent = Make("parent");
    // With the parent at x = 100, local x 1 reads as world x 101. A move that mixed up the two
    // spaces would miss its numbers by 100.
    parent.transform().SetLocalPosition({100, 0, 0});
    SceneObject& o = Make("o", &parent);
    o.transform().SetLocalPosition({-5, 2, 3});
    // A start other than zero shows whether a rotation ends at its target or adds to what it
    // finds: RotateZ goes to 90, while RotateAroundLocal adds 60 to 30, and both must read 90.
    o.transform().SetLocalEulerZ(30);
    o.AddComponent<FakeTint>(1.0f);

    int completed = 0;
    TweenHandle h = c.start(tweens, o).SetOnComplete([&] { ++completed; });
    // Moved after creation: the tween must take its start from the first tick, not from here.
    o.transform().SetLocalPosition({1, 2, 3});
    // The tween counts as running from its creation, before any update has touched it.
    EXPECT_TRUE(h.running());
    EXPECT_TRUE(tweens.IsTweening(o));

    // If these 0.25 s counted, the next read would fall at 0.75 instead of at the middle.
    tweens.Update(0.25f); // first tick: captures, does not advance
    EXPECT_NEAR(c.read(o), c.first, 1e-4f);
    // Half of the one second has now passed. For Move that is 101 + (111 - 101) * 0.5 = 106.
    tweens.Update(0.5f);
    EXPECT_NEAR(c.read(o), c.middle, 1e-4f);
    EXPECT_EQ(completed, 0);
    // The time reaches the duration exactly here, so the end value, the callback and the removal
    // must all fall in this one update.
    tweens.Update(0.5f);
    EXPECT_NEAR(c.read(o), c.end, 1e-4f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(h.running());
    EXPECT_FALSE(tweens.IsTweening(o));

    // One more update after the end shows that the finished tween neither writes again nor repeats
    // its callback.
    tweens.Update(0.5f);
    EXPECT_NEAR(c.read(o), c.end, 1e-4f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.count(), 0u);
}

// No case sets an ease, so the middle values also pin linear as the default. The last lambda turns
// the name field into the test's name, which is why those names are plain identifiers.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TweenKindTest,
    ::testing::Values(
        KindCase{"Move", [](TweenManager& m, SceneObject& o) { return m.Move(o, {111, 2, 3}, 1); },
                 [](SceneObject& o) { return o.transform().position().x; }, 101, 106, 111},
        KindCase{"MoveLocal", [](TweenManager& m, SceneObject& o) { return m.MoveLocal(o, {11, 2, 3}, 1); },
                 [](SceneObject& o) { return o.transform().localPosition().x; }, 1, 6, 11},
        KindCase{"MoveLocalAxis",
                 [](TweenManager& m, SceneObject& o) { return m.MoveLocalAxis(o, 1, 12, 1); },
                 [](SceneObject& o) { return o.transform().localPosition().y; }, 2, 7, 12},
        KindCase{"RotateZ", [](TweenManager& m, SceneObject& o) { return m.RotateZ(o, 90, 1); },
                 [](SceneObject& o) { return o.transform().localEulerZ(); }, 30, 60, 90},
        KindCase{"RotateAroundLocal",
                 [](TweenManager& m, SceneObject& o) { return m.RotateAroundLocal(o, {0, 0, 1}, 60, 1); },
                 [](SceneObject& o) { return o.transform().localEulerZ(); }, 30, 60, 90},
        KindCase{"Scale", [](TweenManager& m, SceneObject& o) { return m.Scale(o, {3, 3, 3}, 1); },
                 [](SceneObject& o) { return o.transform().localScale().x; }, 1, 2, 3},
        KindCase{"Alpha", [](TweenManager& m, SceneObject& o) { return m.Alpha(o, 0, 1); },
                 [](SceneObject& o) { return o.GetComponent<FakeTint>()->alpha(); }, 1, 0.5f, 0},
        KindCase{"Value",
                 [](TweenManager& m, SceneObject& o) {
                     // A value tween writes nothing to the object itself; the setter does. The
                     // object passed in is what IsTweening(o) and Cancel(o) match on.
                     return m.Value(&o, 5, 9, 1,
                                    [&o](float v) { o.transform().SetLocalPosition({1, 2, v}); });
                 },
                 [](SceneObject& o) { return o.transform().localPosition().z; }, 5, 7, 9}),
    [](const ::testing::TestParamInfo<KindCase>& param) { return std::string(param.param.name); });

// ---- timing ----

TEST_F(TweenManagerTest, LastTickLandsExactlyOnTheEndValue) {
    SceneObject& o = Make("o");
    // Pairs for which start + (end - start) * 1 misses the end in float.
    o.transform().SetLocalScale({0.3f, 1.7f, 0.1f});
    // Out-elastic swings past the target on its way, so an exact end shows that the last tick
    // writes the target and not the curve's result.
    tweens.Scale(o, {0.1f, 0.3f, 1.3f}, 0.7f).SetEase(Ease::OUT_ELASTIC);
    // The first of the 60 updates only captures, and the other 59 add up to about 0.98 s, well
    // past the 0.7 s the tween lasts. The updates after its end must leave the scale alone.
    for (int i = 0; i < 60; ++i) tweens.Update(1.0f / 60.0f);
    EXPECT_EQ(o.transform().localScale(), Vec3(0.1f, 0.3f, 1.3f));
}

TEST_F(TweenManagerTest, ZeroOrNegativeDurationCompletesOnTheFirstTick) {
    // Here the first tick does not hold: with no time to fill, the same update captures the start,
    // writes the end and completes. A duration of zero must not end up as a divisor.
    for (float seconds : {0.0f, -1.0f}) {
        SceneObject& o = Make("o");
        int completed = 0;
        tweens.MoveLocal(o, {5, 6, 7}, seconds).SetOnComplete([&] { ++completed; });
        tweens.Update(0.1f);
        EXPECT_EQ(o.transform().localPosition(), Vec3(5, 6, 7)) << seconds;
        EXPECT_EQ(completed, 1) << seconds;
        EXPECT_FALSE(tweens.IsTweening(o));
    }
}

TEST_F(TweenManagerTest, DelayCountsDownInGameTimeBeforeTheFirstTick) {
    SceneObject& o = Make("o");
    // Once the delay is over the first-tick rule applies as usual, so the scale begins to move in
    // the third update, not in the second, where the delay runs out.
    tweens.Scale(o, {2, 2, 2}, 1).SetDelay(0.5f);
    tweens.Update(0.25f);
    // Changed during the delay: the start is read when the delay is over.
    o.transform().SetLocalScale({1.5f, 1.5f, 1.5f});
    tweens.Update(0.25f); // delay over: this is the first tick
    EXPECT_FLOAT_EQ(o.transform().localScale().x, 1.5f);
    tweens.Update(0.5f);
    // Halfway from the changed start of 1.5 to 2. A start read when the tween was made would give
    // 1.5 here, halfway from 1 to 2.
    EXPECT_FLOAT_EQ(o.transform().localScale().x, 1.75f);
    tweens.Update(0.5f);
    EXPECT_EQ(o.transform().localScale().x, 2.0f);

    int calls = 0;
    // A delayed call has no start value to capture, so there is no holding tick: the first update
    // already counts towards the delay.
    tweens.DelayedCall(0.3f, [&] { ++calls; });
    tweens.Update(0.1f);
    tweens.Update(0.1f);
    EXPECT_EQ(calls, 0);
    tweens.Update(0.1f); // three float frames of 0.1 reach 0.3
    EXPECT_EQ(calls, 1);
    // A long extra update shows that the call is gone after it has fired once.
    tweens.Update(1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(tweens.count(), 0u);
}

// ---- rotations ----

TEST_F(TweenManagerTest, RotateZGoesTheWayOfTheTargetEvenOutsideTheCircle) {
    struct Case {
        float start, to, readStart; // readStart: the start as the transform reads it, in [0, 360)
    };
    // The target is not wrapped before the tween starts. From 0 to -170 the object turns
    // backwards, reading about 331.7 after one second, and does not go forwards to 190. A start of
    // -10 reads back as 350, so the way to 380 is 30 degrees and not 390: it reads 355 after one
    // second and ends at 20.
    for (Case c : {Case{0, -170, 0}, Case{-10, 380, 350}}) {
        SceneObject& o = Make("o");
        o.transform().SetLocalEulerZ(c.start);
        tweens.RotateZ(o, c.to, 6);
        tweens.Update(1); // first tick
        // The check comes before the update, so second 0 sees the hold of the first tick and
        // second 6 sees the end. The last update then runs on a finished tween.
        for (int second = 0; second <= 6; ++second) {
            // Interpolates between the raw angles and wraps just the result. Wrapping the target
            // first would turn -170 into 190 and reverse the direction.
            const float expected = WrapDegrees(c.readStart + (c.to - c.readStart) * float(second) / 6.0f);
            EXPECT_NEAR(o.transform().localEulerZ(), expected, 1e-3f) << c.to << " after " << second << " s";
            // A pure z rotation each tick, not a turn composed onto the last one.
            EXPECT_NEAR(o.transform().localRotation().x, 0, 1e-6f);
            EXPECT_NEAR(o.transform().localRotation().y, 0, 1e-6f);
            tweens.Update(1);
        }
    }
}

TEST_F(TweenManagerTest, RotateAroundLocalComposesWithTheRotationItFinds) {
    SceneObject& plain = Make("plain");
    SceneObject& nudged = Make("nudged");
    for (SceneObject* o : {&plain, &nudged}) {
        o->transform().SetLocalEulerZ(190);
        // The angle is an amount to turn by and not a target. With 0.05 s updates the 0.15 s split
        // into three steps of 113.33 degrees.
        tweens.RotateAroundLocal(*o, {0, 0, 1}, 340, 0.15f);
    }
    tweens.Update(0.05f); // first tick
    tweens.Update(0.05f);
    EXPECT_NEAR(plain.transform().localEulerZ(), WrapDegrees(190 + 340.0f / 3), 1e-3f);
    // Someone else turns the object mid-way: the tween only adds its own turn on top.
    nudged.transform().Rotate({0, 0, 1}, 10);
    tweens.Update(0.05f);
    tweens.Update(0.05f);
    // 190 + 340 = 530, which wraps to 170; the nudged object ends 10 further on.
    EXPECT_NEAR(plain.transform().localEulerZ(), 170, 1e-3f);
    EXPECT_NEAR(nudged.transform().localEulerZ(), 180, 1e-3f);
    EXPECT_FALSE(tweens.IsTweening(plain));
}

// ---- loops ----

TEST_F(TweenManagerTest, PingPongGoesThereAndBackThenCompletes) {
    SceneObject& o = Make("o");
    int completed = 0;
    // One ping-pong is a full round trip, so it lasts 2 * 0.5 = 1 s, which is the eight updates of
    // 0.125 s below.
    tweens.Scale(o, {1.2f, 1.2f, 1.2f}, 0.5f)
        .SetEase(Ease::IN_OUT_CUBIC)
        .SetLoopPingPong(1)
        .SetOnComplete([&] { ++completed; });
    tweens.Update(0.125f); // first tick
    // In-out cubic at quarters of each leg: 0.0625, 0.5, 0.9375, 1.
    const float expected[] = {1.0125f, 1.1f, 1.1875f, 1.2f, 1.1875f, 1.1f, 1.0125f, 1.0f};
    for (float scale : expected) {
        // Checked before the update, so the turn at 1.2 must not complete the tween; only the
        // eighth update may.
        EXPECT_EQ(completed, 0);
        tweens.Update(0.125f);
        EXPECT_NEAR(o.transform().localScale().x, scale, 1e-5f);
    }
    // The end of a ping-pong is the captured start, and it is hit exactly, like the end of a plain
    // tween.
    EXPECT_EQ(o.transform().localScale(), Vec3(1, 1, 1));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tweens.IsTweening(o));
}

TEST_F(TweenManagerTest, RepeatRestartsFromTheCapturedStart) {
    SceneObject& o = Make("o");
    o.transform().SetLocalPosition({2, 0, 0});
    int completed = 0;
    // The count is the total number of runs, not the number of extra ones: three runs of one
    // second fill the six updates below.
    tweens.MoveLocalAxis(o, 0, 4, 1).SetRepeat(3).SetOnComplete([&] { ++completed; });
    tweens.Update(0.5f); // first tick
    std::vector<float> xs;
    for (int i = 0; i < 6; ++i) {
        tweens.Update(0.5f);
        xs.push_back(o.transform().localPosition().x);
    }
    // An update that ends a run with more to come already shows the start of the next, so x reads
    // 2 there and not 4. The end value appears once, after the last run.
    EXPECT_EQ(xs, (std::vector<float>{3, 2, 3, 2, 3, 4}));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tweens.IsTweening(o));
}

TEST_F(TweenManagerTest, NegativeCountsLoopForEver) {
    SceneObject& a = Make("a");
    SceneObject& b = Make("b");
    tweens.MoveLocalAxis(a, 0, 1, 0.5f).SetRepeat(-1);
    tweens.MoveLocalAxis(b, 0, 1, 0.5f).SetLoopPingPong(-1);
    // 0.25 has an exact float form, so a hundred steps gather no rounding error that could shift
    // the phase. They add up to 25 s: 50 runs for a, 25 round trips for b.
    for (int i = 0; i < 101; ++i) tweens.Update(0.25f);
    EXPECT_TRUE(tweens.IsTweening(a));
    EXPECT_TRUE(tweens.IsTweening(b));
    // 100 quarter-legs after the first tick: a whole number of legs, so a restarted, b back home.
    EXPECT_NEAR(a.transform().localPosition().x, 0, 1e-5f);
    EXPECT_NEAR(b.transform().localPosition().x, 0, 1e-5f);
    // Both are half a leg in, so they have kept their rhythm and did not stop at the start value
    // by chance.
    tweens.Update(0.25f);
    EXPECT_NEAR(a.transform().localPosition().x, 0.5f, 1e-5f);
    EXPECT_NEAR(b.transform().localPosition().x, 0.5f, 1e-5f);
}

// ---- cancelling ----

TEST_F(TweenManagerTest, CancelByObjectStopsItsTweensButNotDelayedCalls) {
    SceneObject& o = Make("o");
    SceneObject& other = Make("other");
    int completed = 0, calls = 0;
    float value = 0;
    tweens.MoveLocal(o, {10, 0, 0}, 1).SetOnComplete([&] { ++completed; });
    // Passing the object ties this tween to it, so Cancel(o) must stop it even though its setter
    // writes to a local.
    tweens.Value(&o, 0, 1, 1, [&](float v) { value = v; });
    tweens.Scale(other, {2, 2, 2}, 1);
    tweens.DelayedCall(0.75f, [&] { ++calls; });
    // Adds 100 so that a call that slipped through could not be mistaken for the one expected.
    const TweenHandle doomed = tweens.DelayedCall(0.75f, [&] { calls += 100; });
    tweens.Update(0.25f);
    // The second update is the first to advance anything, so at the cancel value stands at 0.25
    // and the move at x = 2.5.
    tweens.Update(0.25f);

    tweens.Cancel(o);
    // A delayed call belongs to no object, so its id is the way to cancel it.
    tweens.Cancel(doomed.id());
    const float x = o.transform().localPosition().x;
    EXPECT_FALSE(tweens.IsTweening(o));
    EXPECT_TRUE(tweens.IsTweening(other));
    // Two more seconds are enough for the surviving scale and the surviving call to finish, and
    // would show a cancelled tween still moving.
    for (int i = 0; i < 8; ++i) tweens.Update(0.25f);
    EXPECT_EQ(o.transform().localPosition().x, x);
    EXPECT_EQ(value, 0.25f);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(other.transform().localScale().x, 2.0f);
}

TEST_F(TweenManagerTest, CallbacksMayCancelTweensWhileUpdating) {
    SceneObject& a = Make("a");
    SceneObject& b = Make("b");
    SceneObject& c = Make("c");
    int completed = 0;
    // Declared before the lambda that captures it by reference. The setter reads it during an
    // update, by which time the assignment has been made.
    TweenHandle self;
    // Cancels itself, and the later tweens on b, from inside its own update.
    self = tweens.Value(&a, 0, 1, 1, [&](float v) {
        if (v >= 0.5f) {
            tweens.Cancel(self.id());
            tweens.Cancel(b);
        }
    });
    self.SetOnComplete([&] { completed += 100; });
    // Right behind the one that cancels itself: it must still get its tick in that pass.
    SceneObject& bystander = Make("bystander");
    // Removing the current entry from a list while walking it can skip the one behind it; this
    // tween sits in that place.
    tweens.MoveLocalAxis(bystander, 0, 1, 1);
    // Comes after the cancelling tween, so the cancel reaches it in a pass that has not got to it
    // yet.
    tweens.MoveLocalAxis(b, 0, 1, 1);
    // Cancels itself and every tween of its object from inside its own on-complete.
    TweenHandle quick;
    // By the time this callback runs, its own tween has reached the end. Cancelling it by id and
    // by object must neither run the callback again nor upset the pass.
    quick = tweens.MoveLocalAxis(c, 0, 1, 0.5f).SetOnComplete([&] {
        ++completed;
        tweens.Cancel(quick.id());
        tweens.Cancel(c);
    });
    // Still has half its time left when quick completes, so it is this tween that Cancel(c) really
    // stops.
    tweens.MoveLocalAxis(c, 1, 1, 1);

    tweens.Update(0.5f); // first tick
    tweens.Update(0.5f); // a reaches 0.5 and cancels; b must not move in this pass; quick completes
    EXPECT_FALSE(self.running());
    EXPECT_EQ(bystander.transform().localPosition().x, 0.5f);
    EXPECT_EQ(b.transform().localPosition().x, 0.0f);
    EXPECT_EQ(c.transform().localPosition().x, 1.0f);
    EXPECT_FALSE(tweens.IsTweening(c));
    // Enough time for anything left over to finish. The total of 1 shows that the cancelled tween
    // on a did not add its 100, and that quick completed once.
    tweens.Update(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(bystander.transform().localPosition().x, 1.0f);
    EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(TweenManagerTest, OnCompleteMayStartATweenOnTheSameObject) {
    SceneObject& o = Make("o");
    // The new tween is added in the middle of a pass and must wait for the next one. If it had its
    // first tick in the pass that made it, the following update would already move x.
    tweens.MoveLocalAxis(o, 0, 1, 1).SetOnComplete([&] { tweens.MoveLocalAxis(o, 0, 0, 1); });
    tweens.Update(0.5f);
    tweens.Update(1);
    EXPECT_EQ(o.transform().localPosition().x, 1.0f);
    EXPECT_TRUE(tweens.IsTweening(o));
    tweens.Update(0.5f); // the new tween's first tick: it holds
    EXPECT_EQ(o.transform().localPosition().x, 1.0f);
    tweens.Update(0.5f);
    EXPECT_FLOAT_EQ(o.transform().localPosition().x, 0.5f);
    tweens.Update(0.5f);
    EXPECT_EQ(o.transform().localPosition().x, 0.0f);
    EXPECT_FALSE(tweens.IsTweening(o));
}

// ---- failures ----

TEST_F(TweenManagerTest, TweensOfADestroyedObjectAreDroppedSilently) {
    SceneObject& o = Make("o");
    int updates = 0, completed = 0, calls = 0;
    tweens.Scale(o, {2, 2, 2}, 1).SetOnComplete([&] { ++completed; });
    tweens.Value(&o, 0, 1, 1, [&](float) { ++updates; });
    tweens.DelayedCall(0.5f, [&] { ++calls; });
    tweens.Update(0.25f);
    // The first tick calls the setter with the start value, which accounts for this one call.
    EXPECT_EQ(updates, 1);

    engine.scenes().Destroy(&o);
    // Once the sweep is done the test leaves o alone and reads just its own counters.
    engine.scenes().Sweep();
    tweens.Update(0.25f);
    tweens.Update(1);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completed, 0);
    // The delayed call has no object to die with: 0.25 + 0.25 reaches its 0.5 s in the first
    // update after the sweep.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(tweens.count(), 0u);
    EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(TweenManagerTest, AThrowingCallbackIsLoggedAndDroppedWhileTheOthersGoOn) {
    SceneObject& o = Make("o");
    int calls = 0;
    tweens.Value(&o, 0, 1, 1, [](float v) {
        // Lets the first tick through, where v is 0, so the throw comes from a tween already in
        // progress.
        if (v > 0) throw std::runtime_error("boom");
    });
    // Throws an int, which a handler for std::exception would not catch. It fires in the first
    // update, the setter above in the second.
    tweens.DelayedCall(0.25f, [] { throw 42; });
    tweens.MoveLocalAxis(o, 0, 1, 1).SetOnComplete([&] { ++calls; });
    tweens.Update(0.25f);
    tweens.Update(0.5f);
    // One entry for each of the two throwing callbacks. The move that was added after them must
    // still get its ticks in the same passes.
    EXPECT_EQ(ErrorCount(), 2u);
    tweens.Update(0.5f);
    EXPECT_EQ(o.transform().localPosition().x, 1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(TweenManagerTest, AlphaFadesTheWholeSubtreeFromTheFirstTintable) {
    SceneObject& root = Make("root");
    SceneObject& child = Make("child", &root);
    SceneObject& grandchild = Make("grandchild", &child);
    // The three alphas differ on purpose. The fade takes the root's 0.8 as the start for the whole
    // subtree, so the first tick already moves the child from 0.2 and the grandchild from 1 to
    // 0.8.
    const std::vector<FakeTint*> tints{&root.AddComponent<FakeTint>(0.8f),
                                       &child.AddComponent<FakeTint>(0.2f),
                                       &grandchild.AddComponent<FakeTint>(1.0f)};
    tweens.Alpha(root, 0, 1);
    tweens.Update(0.5f);
    for (FakeTint* t : tints) EXPECT_FLOAT_EQ(t->alpha(), 0.8f);
    tweens.Update(0.5f);
    for (FakeTint* t : tints) EXPECT_FLOAT_EQ(t->alpha(), 0.4f);
}

TEST_F(TweenManagerTest, ABadAxisIsRefusedWithAnError) {
    SceneObject& o = Make("o");
    // The axes are 0, 1 and 2. A refused tween still returns a handle, with id 0, that can be
    // asked whether it is running.
    const TweenHandle h = tweens.MoveLocalAxis(o, 3, 1, 1);
    EXPECT_EQ(h.id(), 0u);
    EXPECT_FALSE(h.running());
    EXPECT_FALSE(tweens.IsTweening(o));
    EXPECT_EQ(ErrorCount(), 1u);
}

} // namespace
} // namespace engine
