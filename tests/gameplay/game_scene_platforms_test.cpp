// SPDX-License-Identifier: MIT
// The endless platforms: the choice of a table entry per level and mode, the layout of the current
// and target platforms from the pool, height locks and the motion of moving platforms.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/core/engine.h"
#include "framework/z_game_mgr.h"
#include "framework/z_object_mgr.h"
#include "gameplay/game_scene.h"
#include "gameplay/platform_object.h"
#include "test_support.h"

namespace {

using engine::Vec3;
using game::GameScene;
using game::MOVESTATES;
using game::PlatformObject;

// Tests platform selection and layout on a small hand-made scene whose table makes every expected
// position easy to compute. GetPlatform turns a level and mode into an entry holding width, height
// and template index; PlatformsBefore sums the widths of the earlier levels; ResetPlatforms uses
// such entries to place a current and a target platform taken from the pool. The constructor must
// register the prefabs and fill the scene's lists before it runs the first frame, since start-up
// pools the templates from them. Tests then alter the table, level or mode directly and lay the
// platforms out again.
class PlatformsTest : public ::testing::Test {
protected:
    PlatformsTest() {
        Template("Flat", MOVESTATES::STATIC, false);
        Template("Slide", MOVESTATES::MOVELEFTRIGHT, false);
        Template("Lift", MOVESTATES::MOVEUPDOWN, false);
        Template("Locked", MOVESTATES::STATIC, true);
        auto& mgr = engine::Objects::Create("Managers").AddComponent<game::ZGameMgr>();
        for (int m = 0; m < 4; ++m) mgr.m_listLeaderboard.push_back({"M", "Level" + std::to_string(m), "", ""});
        bottle = &engine::Objects::Create("Bottle");
        // Parked far from every platform, so a test can tell whether the layout moved the bottle.
        bottle->transform().SetPosition({-50, -50, 0});
        gs = &engine::Objects::Create("GameScene").AddComponent<GameScene>();
        // The position in this list is the template index in an entry's z: Flat 0, Slide 1, Lift
        // 2, Locked 3. Tests use these numbers, so a new order here would change which template
        // they get.
        for (const char* name : {"Flat", "Slide", "Lift", "Locked"})
            gs->m_listPlatformPrefabObjects.push_back(engine.resources().LoadPrefab(std::string("Prefabs/") + name));
        gs->m_objectBottle = bottle;
        // Entry i: width 3 + i, height i / 10, template 0 unless a test says otherwise.
        for (int i = 0; i < 320; ++i) gs->m_listPlatformStats.push_back({3.0f + float(i), float(i) / 10, 0});
        // These are indices into the table, not widths: 7, 11 and 13 give widths 10, 14 and 16.
        // The relax entries 21 and 22 have widths 24 and 25, above the 17 that mode 3 allows.
        gs->m_listPlatformStatsControlledRandom = {7, 11, 13};
        gs->m_listPlatformStatsControlledRandomRelax = {21, 22};
        engine.Frame(1.0 / 60); // start-up: the templates are registered with the pool
    }
    // Registers a prefab whose builder sets up a platform with the given motion and lock. The
    // builder captures both by value because it can run after this method has returned. The height
    // of -1.5 matches no table entry, so a locked platform is easy to recognise.
    void Template(const std::string& name, MOVESTATES move, bool locked) {
        engine.resources().RegisterPrefab("Prefabs/" + name, {name, [move, locked](engine::SceneObject& root) {
                                                                  auto& p = root.AddComponent<PlatformObject>();
                                                                  p.isMoving = move;
                                                                  p.isHeightLock = locked;
                                                                  p.defaultHeight = -1.5f;
                                                                  p.spawnArea = &engine::Objects::Create("Spawn", &root);
                                                                  // One unit above the platform's own origin, which
                                                                  // makes the bottle's place differ from the
                                                                  // platform's position.
                                                                  p.spawnArea->transform().SetLocalPosition({0, 1, 0});
                                                              }});
    }
    // Dereferences the component without a check, so the object must come from one of the
    // templates above.
    PlatformObject& Of(engine::SceneObject* o) { return *o->GetComponent<PlatformObject>(); }
    void GameSeconds(double s) {
        for (int i = 0; i < int(std::lround(s / 1.1 * 60)); ++i) engine.Frame(1.0 / 60);
    }

    // As a member it is built before the constructor body that creates objects in it. The two raw
    // pointers below own nothing and refer to objects of this engine.
    engine::Engine engine{testing_support::QuietConfig()};
    GameScene* gs = nullptr;
    engine::SceneObject* bottle = nullptr;
};

TEST_F(PlatformsTest, EveryTemplateIsPooledTwiceAtStartUp) {
    // Two copies matter because the current and the target platform can use the same template at
    // once.
    const auto& pools = game::ZObjectMgr::Instance()->containers();
    for (const char* name : {"Flat", "Slide", "Lift", "Locked"}) EXPECT_EQ(pools.at(name).size(), 2u) << name;
}

TEST_F(PlatformsTest, TheEntryOfALevelByMode) {
    // Entry 5 exceeds both mode 3 limits, so mode 0 returning it unchanged shows that the cut does
    // not apply there. Entry 21 has the same size, for the case where both limits bite.
    gs->m_listPlatformStats[5] = {20, 10, 1};
    gs->m_listPlatformStats[21] = {20, 10, 2};
    struct Case {
        int mode, level;
        Vec3 expected;
    } cases[] = {
        {0, 5, {20, 10, 1}},       // used unchanged outside mode 3
        {3, 5, {17, 2.2f, 0}},     // mode 3 from level 2 on: relax X[1] = 22, cut to width 17
        {3, 1, {4, 0.1f, 0}},      // mode 3 below level 2: the level's own entry
        {3, 2, {17, 8, 2}},        // relax entry 21 of width 20 and height 10 is cut to 17 and 8
        {0, 299, {10, 0.7f, 0}},   // R[0] = 7 in every mode
        {3, 299, {10, 0.7f, 0}},   //
        {1, 300, {14, 1.1f, 0}},   // R[1] = 11
        {2, 302, {10, 0.7f, 0}},   // wraps round R
        {0, -4, {3, 0, 0}},        // a damaged stored level reads as level 0
    };
    for (const Case& c : cases) {
        gs->m_currentMode = c.mode;
        const Vec3 e = gs->GetPlatform(c.level);
        EXPECT_FLOAT_EQ(e.x, c.expected.x) << "mode " << c.mode << " level " << c.level;
        EXPECT_FLOAT_EQ(e.y, c.expected.y) << "mode " << c.mode << " level " << c.level;
        EXPECT_FLOAT_EQ(e.z, c.expected.z) << "mode " << c.mode << " level " << c.level;
    }
}

TEST_F(PlatformsTest, ALevelBeyondAShortTablePlaysOnTheRandomRule) {
    // Leaves entries 0 to 29, so the random list's 7, 11 and 13 still point into the table.
    gs->m_listPlatformStats.resize(30);
    gs->m_currentMode = 0;
    // Level 40 is 259 below 299: (40 - 299) taken round the three entries of R gives R[2].
    const Vec3 e = gs->GetPlatform(40);
    // In C++ -259 % 3 is -1, which has to be brought round to 2 to be an index. R[2] is entry 13,
    // of width 3 + 13 = 16.
    EXPECT_FLOAT_EQ(e.x, 3 + 13);
    EXPECT_FLOAT_EQ(gs->GetPlatform(29).x, 3 + 29) << "the last entry is still the table's own";
}

TEST_F(PlatformsTest, LevelZeroPutsTheCurrentPlatformAtTheOriginAndTheTargetOneWidthOn) {
    gs->m_currentLevel = 0;
    engine::SceneObject* current = gs->ResetPlatforms();
    ASSERT_NE(current, nullptr);
    ASSERT_NE(gs->m_targetPlatform, nullptr);
    EXPECT_EQ(current->transform().localPosition(), Vec3(0, 0, 0));
    // The x is the width of the current platform's entry 0, while the height 0.1 comes from the
    // target's own entry 1.
    EXPECT_EQ(gs->m_targetPlatform->transform().localPosition(), Vec3(3, 0.1f, 0));
    EXPECT_EQ(Of(current).currentNumber, 0);
    EXPECT_EQ(Of(gs->m_targetPlatform).currentNumber, 1);
    EXPECT_EQ(bottle->transform().position(), Vec3(-50, -50, 0)) << "a static current platform leaves the bottle";
}

TEST_F(PlatformsTest, TheLayoutAtALevelSumsTheWidthsBeforeItAndLocksHeights) {
    gs->m_listPlatformStats[4].z = 3; // the target of level 3 is height-locked
    gs->m_currentLevel = 3;
    engine::SceneObject* current = gs->ResetPlatforms();
    // The widths of levels 0, 1 and 2. The current entry's own width 6 counts only towards the
    // target, which lands at 18.
    EXPECT_FLOAT_EQ(current->transform().localPosition().x, 3 + 4 + 5);
    EXPECT_FLOAT_EQ(current->transform().localPosition().y, 0.3f);
    // The lock replaces the 0.4 that entry 4 would give as height.
    EXPECT_EQ(gs->m_targetPlatform->transform().localPosition(), Vec3(12 + 6, -1.5f, 0));
    EXPECT_EQ(Of(gs->m_targetPlatform).currentNumber, 4);
}

TEST_F(PlatformsTest, TheWidthsBeforeALevelAddUpInClosedFormInEveryMode) {
    // Mode 3 takes the sum through the relax list and its width cut, which mode 0 never reaches.
    for (int mode : {0, 3}) {
        gs->m_currentMode = mode;
        double running = 0;
        // Across the table, the drawn levels from 299 on and several rounds of the random list.
        for (int level = 0; level <= 340; ++level) {
            // Compared before this level's width is added, because the sum covers the levels below
            // it and not the level itself.
            EXPECT_NEAR(gs->PlatformsBefore(level), running, 1e-6) << "mode " << mode << " level " << level;
            running += double(gs->GetPlatform(level).x);
        }
    }
    gs->m_currentMode = 0;
    EXPECT_DOUBLE_EQ(gs->PlatformsBefore(-5), 0);
    // R = {7, 11, 13} has widths 10, 14, 16: a round of 40 m.
    const double first = gs->PlatformsBefore(299);
    // Three million levels are a million rounds of 40, and the one extra level adds R[0]'s width
    // of 10. Stepping level by level would be far too slow to check this.
    EXPECT_NEAR(gs->PlatformsBefore(299 + 3 * 1000000 + 1), first + 40.0 * 1000000 + 10, 1e-3);
    gs->m_listPlatformStatsControlledRandom.clear(); // without a list the table itself comes round
    // Any 320 consecutive levels now visit each entry once, so their sum is 52000 wherever the
    // round starts.
    EXPECT_NEAR(gs->PlatformsBefore(299 + 320), gs->PlatformsBefore(299) + 320 * 3 + 319 * 320 / 2, 1e-6);
}

TEST_F(PlatformsTest, AHighLevelIsLaidOutWithinTheRowSpanAndTheTopLevelsTargetIsNumbered) {
    struct Case {
        // A target numbered one past INT_MAX would overflow, so the top level is laid out as
        // INT_MAX - 1 with INT_MAX as its target.
        int level, current, target;
    } cases[] = {{400, 400, 401}, {123456789, 123456789, 123456790}, {INT_MAX - 1, INT_MAX - 1, INT_MAX},
                 {INT_MAX, INT_MAX - 1, INT_MAX}};
    for (const Case& c : cases) {
        gs->m_currentLevel = c.level;
        engine::SceneObject* current = gs->ResetPlatforms();
        const float x = current->transform().localPosition().x;
        // The row is wrapped because positions are floats. Before level 123456789 the widths add
        // up to about 1.6 billion, where neighbouring floats are 128 apart and a gap of 10 to 16
        // would be lost.
        const double expected = std::fmod(gs->PlatformsBefore(c.current), GameScene::kPlatformRowSpan);
        EXPECT_NEAR(x, expected, 1e-3) << c.level;
        EXPECT_GE(x, 0) << c.level;
        EXPECT_LT(x, GameScene::kPlatformRowSpan) << c.level;
        // Only the current platform is wrapped into the span; the target follows it by a full
        // width, even past the span's end.
        EXPECT_FLOAT_EQ(gs->m_targetPlatform->transform().localPosition().x - x, gs->GetPlatform(c.current).x)
            << c.level << ": the gap is the entry's own";
        EXPECT_EQ(Of(current).currentNumber, c.current);
        EXPECT_EQ(Of(gs->m_targetPlatform).currentNumber, c.target);
    }
}

TEST_F(PlatformsTest, MovingPlatformsSweepEightMetresAndCarryTheBottle) {
    struct Case {
        const char* what;
        float currentTemplate, targetTemplate;
        int axis;
    } cases[] = {{"left-right", 1, 1, 0}, {"up-down", 2, 2, 1}};
    for (const Case& c : cases) {
        // Both entries get the same moving template, so the test can show that the current
        // platform rests while the target moves.
        gs->m_listPlatformStats[0].z = c.currentTemplate;
        gs->m_listPlatformStats[1].z = c.targetTemplate;
        gs->m_currentLevel = 0;
        engine::SceneObject* current = gs->ResetPlatforms();
        const Vec3 spawn = Of(current).spawnArea->transform().position();
        EXPECT_EQ(bottle->transform().position(), spawn) << c.what;
        EXPECT_FALSE(engine::Tween::IsTweening(*current)) << c.what << ": the current platform stands still";
        engine::SceneObject* target = gs->m_targetPlatform;
        // Read before any frame runs, as the sweep starts from here.
        const Vec3 start = target->transform().localPosition();
        float low = 1e9f;
        // The sweep lasts 2 to 5 s one way; over 6 s it reaches the far end and comes back.
        for (int i = 0; i < int(6 / 1.1 * 60); ++i) {
            engine.Frame(1.0 / 60);
            const Vec3 p = target->transform().localPosition();
            low = std::min(low, c.axis == 0 ? p.x : p.y);
            EXPECT_FLOAT_EQ(c.axis == 0 ? p.y : p.x, c.axis == 0 ? start.y : start.x) << c.what;
        }
        // The sweep goes towards lower values. The tolerance covers sampling once per frame, which
        // can miss the exact turning point.
        EXPECT_NEAR(low, (c.axis == 0 ? start.x : start.y) - 8, 0.2f) << c.what;
        // One way takes at most 5 seconds, so a tween still alive after 6 must be repeating.
        EXPECT_TRUE(engine::Tween::IsTweening(*target)) << c.what << ": without end";
        // Both cases have the same spawn point, so without this the second would pass even if the
        // bottle were never moved.
        bottle->transform().SetPosition({-50, -50, 0});
    }
}

TEST_F(PlatformsTest, SpawningRunsOnAndTheDebugRowStartsAtTheFirstWidth) {
    gs->SpawnPlatforms(true);
    // With nothing added yet, the sum after the next spawn is the width of a single entry.
    EXPECT_FLOAT_EQ(gs->m_currentPlatformWidth, 0) << "the first platform adds no width";
    engine::SceneObject* second = gs->SpawnPlatforms(false);
    EXPECT_GE(gs->m_currentPlatformWidth, 3);
    // The pick is random, so the test can check only the range: entries 0 to 99 have widths 3 to
    // 102.
    EXPECT_LE(gs->m_currentPlatformWidth, 3 + 99) << "picked among the first 100 entries";
    EXPECT_FLOAT_EQ(second->transform().localPosition().x, gs->m_currentPlatformWidth);
    EXPECT_EQ(Of(second).currentNumber, 1);
    EXPECT_EQ(gs->m_currentPlatformIndex, 2);

    // Cut to three entries so that the debug row is one platform longer than the pool of two.
    gs->m_listPlatformStats.resize(3);
    gs->DebugSpawnAll();
    std::vector<float> xs;
    // Reads positions from the pool itself and sorts out inactive copies. The row's places are 3,
    // 7 and 12, and the copy at 3 is the one moved on to 12.
    for (const auto& ref : game::ZObjectMgr::Instance()->containers().at("Flat"))
        if (ref->activeSelf()) xs.push_back(ref->transform().localPosition().x);
    // Three entries from a pool of two copies: the third takes the first copy over.
    ASSERT_EQ(xs.size(), 2u);
    // The order of copies in the pool is left open by comparing the smaller and the larger
    // position.
    EXPECT_FLOAT_EQ(std::min(xs[0], xs[1]), 3 + 4);
    EXPECT_FLOAT_EQ(std::max(xs[0], xs[1]), 3 + 4 + 5);
}

} // namespace
