// SPDX-License-Identifier: MIT
// The singleton base and the sound pool.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "framework/sfx_handler.h"
#include "framework/z_audio_mgr.h"
#include "test_support.h"

namespace {

using engine::LogLevel;
using testing_support::Logged;

// Exercises the singleton base through a minimal component, then the sound pool and the handler
// that picks clips at random. The singleton tests call Probe::Instance() with none, one or two
// probes placed, and after destruction or scene loads, judging by the pointer, the object's name
// and the log. The sound tests record plays and use Frame to let clips run out, which frees their
// sources. An engine has to exist before Instance() is called, because a created singleton lives
// in that engine's persistent scene.
class Probe : public game::ZSingleton<Probe> {
public:
    static constexpr const char* kTypeName = "Probe";
};

// Counts INFO lines from any source, so the exact counts below also rely on the quiet engine
// logging none of its own.
int InfoLines(engine::Engine& e) {
    int n = 0;
    for (const auto& entry : e.log().entries()) n += entry.level == LogLevel::INFO;
    return n;
}

TEST(ZSingletonTest, CreatesOnceAndReusesWithoutLogging) {
    engine::Engine engine{testing_support::QuietConfig()};
    Probe* first = Probe::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->object().name(), "(singleton) Probe");
    EXPECT_EQ(&first->object().scene(), &engine.scenes().persistentScene()) << "kept across scene loads";
    EXPECT_EQ(InfoLines(engine), 1);
    EXPECT_EQ(Probe::Instance(), first);
    EXPECT_EQ(InfoLines(engine), 1);
}

TEST(ZSingletonTest, UsesThePlacedOneAndComplainsOnceAboutTwo) {
    engine::Engine engine{testing_support::QuietConfig()};
    // The probe created first is the one returned. The second call to Instance() below shows that
    // the complaint is not repeated.
    auto& a = engine.scenes().CreateObject("A").AddComponent<Probe>();
    engine.scenes().CreateObject("B").AddComponent<Probe>();
    EXPECT_EQ(Probe::Instance(), &a);
    EXPECT_EQ(Probe::Instance(), &a);
    int errors = 0;
    for (const auto& e : engine.log().entries())
        errors += e.text == "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                            "Reopening the scene might fix it.";
    EXPECT_EQ(errors, 1);
}

TEST(ZSingletonTest, NoneOnceDestroyedWithAWarningEachTime) {
    engine::Engine engine{testing_support::QuietConfig()};
    auto& placed = engine.scenes().CreateObject("Placed").AddComponent<Probe>();
    // The log is checked first; if the line is not there, the right side calls Instance() and must
    // get the placed probe.
    EXPECT_TRUE(Logged(engine, LogLevel::INFO, "[Singleton] Using instance already created: Placed") ||
                Probe::Instance() == &placed);
    // Destroyed by itself and not by a scene load, so the base takes it for quitting and refuses
    // to make another.
    engine.scenes().Destroy(&placed.object());
    engine.Frame(0.01);
    const std::string warning =
        "[Singleton] Instance 'Probe' already destroyed on application quit. Won't create again - returning null.";
    EXPECT_EQ(Probe::Instance(), nullptr);
    EXPECT_EQ(Probe::Instance(), nullptr);
    int warnings = 0;
    for (const auto& e : engine.log().entries()) warnings += e.text == warning;
    EXPECT_EQ(warnings, 2);
}

// A manager placed in a scene belongs to it: a scene load that takes it away hands over to the next
// scene's own, or to a new one kept for the run; only another end of a manager means quitting.
TEST(ZSingletonTest, AManagerPlacedInAScenesGoesWithItsSceneAndAnotherTakesOver) {
    struct Case {
        const char* name;
        bool nextScenePlacesOne;
    } cases[] = {{"the next scene has none", false}, {"the next scene places its own", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine engine{testing_support::QuietConfig()};
        engine.scenes().RegisterScene(0, "First", [](engine::Scene& s) { s.CreateObject("Placed").AddComponent<Probe>(); });
        // Capturing c by reference works because the engine that keeps this function is destroyed
        // at the end of each loop pass, before c changes.
        engine.scenes().RegisterScene(1, "Next", [&c](engine::Scene& s) {
            if (c.nextScenePlacesOne) s.CreateObject("Placed again").AddComponent<Probe>();
        });
        engine.scenes().LoadSceneNow(0);
        // Asking now makes the base hold the placed probe, so the next load takes away an instance
        // already in use.
        ASSERT_EQ(Probe::Instance()->object().name(), "Placed");
        engine.scenes().LoadSceneNow(1);
        Probe* next = Probe::Instance();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->object().name(), c.nextScenePlacesOne ? "Placed again" : "(singleton) Probe");
        // Scene 0 places a probe again. When the previous load left a created singleton, that one
        // is still there too, so the check asks only for some instance, not which.
        engine.scenes().LoadSceneNow(0);
        ASSERT_NE(Probe::Instance(), nullptr) << "and back again";
        EXPECT_FALSE(Logged(engine, LogLevel::WARNING,
                            "[Singleton] Instance 'Probe' already destroyed on application quit. Won't create again "
                            "- returning null."));
    }
}

TEST(ZSingletonTest, AFreshEngineStartsClean) {
    { engine::Engine engine{testing_support::QuietConfig()}; Probe::Instance(); }
    // The first engine was destroyed at the end of its block while its singleton was alive, which
    // must not affect this one.
    engine::Engine engine{testing_support::QuietConfig()};
    EXPECT_NE(Probe::Instance(), nullptr) << "the quitting flag belonged to the previous engine";
}

class SoundPoolTest : public ::testing::Test {
protected:
    // Recording has to be on before the first sound, as the tests read plays() afterwards. The
    // members are already built when this body runs.
    SoundPoolTest() { engine.audio().SetRecording(true); }
    engine::Engine engine{testing_support::QuietConfig()};
    engine::AudioClip clip{"c", 1000, std::vector<int16_t>(1000)}; // one second
};

TEST_F(SoundPoolTest, SeventeenSoundsAtOnceDropTheLast) {
    auto* pool = game::ZAudioMgr::Instance();
    ASSERT_EQ(pool->sources().size(), 16u);
    // The first 16 calls take one source each; the last finds none idle and is dropped without
    // being recorded.
    for (int i = 0; i < 17; ++i) pool->PlaySFX(&clip);
    EXPECT_EQ(engine.audio().plays().size(), 16u);
    engine.Frame(1.5); // all finished
    pool->PlaySFX(&clip);
    EXPECT_EQ(engine.audio().plays().size(), 17u);
    EXPECT_EQ(engine.audio().plays().back().channel, engine.audio().plays().front().channel) << "first idle source";
}

TEST_F(SoundPoolTest, ASourceKeepsTheVolumeItWasLastGiven) {
    auto* pool = game::ZAudioMgr::Instance();
    pool->PlaySFXVolume(&clip, 0.1f);
    engine.Frame(1.5);
    // No volume is passed. The first source is idle again after 1.5 seconds and is picked once
    // more, still at 0.1.
    pool->PlaySFX(&clip);
    EXPECT_FLOAT_EQ(engine.audio().plays().back().volume, 0.1f);
    EXPECT_FALSE(engine.audio().plays().back().loop);
    pool->PlaySFX(&clip, true, 2.0f);
    EXPECT_TRUE(engine.audio().plays().back().loop);
    EXPECT_FLOAT_EQ(engine.audio().plays().back().pitch, 2.0f);
    // Stopping goes by clip, so it ends both the plain play and the looping one, which would not
    // end by itself.
    pool->StopSFX(&clip);
    for (auto* s : pool->sources()) EXPECT_FALSE(s->isPlaying());
}

TEST_F(SoundPoolTest, TheHandlerNeverPicksTheLastOfSeveralClips) {
    // One sample at a rate of 1000 lasts 1 ms, and each pass below advances 10 ms. Every sound is
    // over before the next, so the pool never fills up and drops one.
    engine::AudioClip a{"a", 1000, std::vector<int16_t>(1)}, b{"b", 1000, std::vector<int16_t>(1)},
        c{"c3", 1000, std::vector<int16_t>(1)};
    game::SFXHandler handler{{&a, &b, &c}};
    for (int i = 0; i < 200; ++i) {
        handler.PlaySFXRandomPitch();
        engine.Frame(0.01);
    }
    int counts[2] = {0, 0};
    for (const auto& p : engine.audio().plays()) {
        ASSERT_NE(p.clip, "c3");
        // The comparison serves as the index: 0 for "a", 1 for "b". The assertion above has
        // already ruled out the third clip.
        counts[p.clip == "b"]++;
        EXPECT_GE(p.volume, 0.05f);
        EXPECT_LE(p.volume, 0.3f);
    }
    // Even picks would give about 100 each out of 200, so a limit of 40 leaves ample room for
    // chance.
    EXPECT_GT(counts[0], 40);
    EXPECT_GT(counts[1], 40);
    // A single clip is also the last one, yet it must still play; a handler without clips must do
    // nothing.
    game::SFXHandler one{{&a}}, none{};
    engine.audio().ClearPlays();
    one.PlaySFX();
    none.PlaySFX();
    ASSERT_EQ(engine.audio().plays().size(), 1u);
    EXPECT_EQ(engine.audio().plays()[0].clip, "a");
}

} // namespace
