// SPDX-License-Identifier: MIT
// The tween-driven idle motions: each sampled at the ends of its legs, and again a cycle later to show
// it loops (or, for the fade, that it stops).
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "animator_fixture.h"
#include "engine/render/sprite_renderer.h"
#include "ui/rotator.h"
#include "ui/z_blinker.h"
#include "ui/z_enemy_scaler.h"
#include "ui/z_fly_animator.h"
#include "ui/z_jumper.h"
#include "ui/z_object_animator.h"
#include "ui/z_scaler.h"

namespace {

using engine::SceneObject;

struct Case {
    std::string name;
    std::function<void(SceneObject&)> attach;
    std::function<float(SceneObject&)> probe;
    /// (seconds after the motion started, expected value)
    std::vector<std::pair<double, float>> samples;
    /// Chained legs start a frame after the one before ends, so later samples may trail a little.
    float tolerance = 0.01f;
};

float Alpha(SceneObject& o) {
    return o.GetComponent<engine::SpriteRenderer>()->alpha();
}
float AngleZ(SceneObject& o) {
    const float a = o.transform().localEulerZ();
    return a > 180 ? a - 360 : a;
}

std::vector<Case> Cases() {
    return {
        {"BlinkerFadesToItsValueAndBack",
         [](SceneObject& o) {
             auto& b = o.AddComponent<game::ZBlinker>();
             b.duration = 1, b.alphavalue = 0.2f;
         },
         Alpha,
         {{0.5, 0.6f}, {1, 0.2f}, {2, 1}, {3, 0.2f}, {4, 1}}},
        {"JumperHopsByItsOffset",
         [](SceneObject& o) {
             o.transform().SetLocalPosition({1, 3, 0});
             auto& j = o.AddComponent<game::ZJumper>();
             j.duration = 0.5f, j.positionChange = {0, 2, 0};
         },
         [](SceneObject& o) { return o.transform().localPosition().y; },
         {{0.25, 4}, {0.5, 5}, {1, 3}, {1.5, 5}}},
        {"ScalerThrobsByFiveHundredths",
         [](SceneObject& o) {
             o.transform().SetLocalScale({2, 2, 2});
             o.AddComponent<game::ZScaler>();
         },
         [](SceneObject& o) { return o.transform().localScale().x; },
         {{0.1, 2.025f}, {0.2, 2.05f}, {0.4, 2}, {0.6, 2.05f}}},
        {"EnemyScalerSquashesOnlyItsHeight",
         [](SceneObject& o) { o.AddComponent<game::ZEnemyScaler>(); },
         [](SceneObject& o) {
             return o.transform().localScale().y + 10 * (o.transform().localScale().x - 1);
         },
         {{0.25, 0.8f}, {0.5, 0.6f}, {1, 1}, {1.5, 0.6f}}},
        {"PendulumSwingsThroughUprightNotRoundTheBack",
         [](SceneObject& o) { o.AddComponent<game::Rotator>(); },
         AngleZ,
         // A turn the long way round would pass 180 in the middle of the second swing.
         {{0.5, 15}, {1, 30}, {1.5, 0}, {2, -30}, {2.5, 0}, {3, 30}, {5, 30}},
         8},
        {"AlphaBreathingLoops",
         [](SceneObject& o) {
             o.SetActive(false); // it starts on enable: set it up first
             auto& a = o.AddComponent<game::ZObjectAnimator>();
             a.animType = game::ANIM_TYPE::LOOP_ALPHA_INOUT, a.value = 0.4f, a.time = 1;
             o.SetActive(true);
         },
         Alpha,
         {{0.5, 0.7f}, {1, 0.4f}, {2, 1}, {3, 0.4f}}},
        {"FlyInFadesUpOverTwoSecondsThenRests",
         [](SceneObject& o) {
             o.GetComponent<engine::SpriteRenderer>()->SetAlpha(0);
             o.AddComponent<game::ZFlyAnimator>();
         },
         Alpha,
         {{1, 0.5f}, {2, 1}, {4, 1}}},
    };
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class LoopingAnimatorTest : public testing_support::AnimatorFixture,
                            public ::testing::WithParamInterface<Case> {};

TEST_P(LoopingAnimatorTest, FollowsItsCycle) {
    const Case& c = GetParam();
    SceneObject& o = Make();
    o.AddComponent<engine::SpriteRenderer>();
    c.attach(o);
    Frame(); // the first frame starts the motion and applies its start value unadvanced
    int done = 0;
    for (const auto& [at, expected] : c.samples) {
        const int target = int(at * 60 + 0.5);
        Frame(target - done);
        done = target;
        EXPECT_NEAR(c.probe(o), expected, c.tolerance) << c.name << " at " << at << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(Animators, LoopingAnimatorTest, ::testing::ValuesIn(Cases()),
                         [](const auto& p) { return p.param.name; });

} // namespace
