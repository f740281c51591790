// SPDX-License-Identifier: MIT
#include "animator_fixture.h"
#include "ui/z_object_animator.h"

namespace {

using ObjectAnimatorTest = testing_support::AnimatorFixture;

// Covers the one-off shake and the idle setting of the object animator, by angle and by the number
// of live tweens. Fields are set while the object is inactive, because enabling it starts the
// motion. The shake tests leave the type at its default, and the time they set is that of one leg,
// so out and back take twice 0.5 s.
TEST_F(ObjectAnimatorTest, ShakeSwingsOutAndBackOnceThenRests) {
    engine::SceneObject& o = Make();
    auto& a = Prepare<game::ZObjectAnimator>(o);
    a.value = 20, a.time = 0.5f;
    o.SetActive(true);
    Frame();
    Seconds(0.5);
    EXPECT_NEAR(o.transform().localEulerZ(), 20, 0.5f);
    Seconds(0.5);
    EXPECT_NEAR(o.transform().localEulerZ(), 0, 0.5f);
    EXPECT_FALSE(engine.tweens().IsTweening(o));
}

TEST_F(ObjectAnimatorTest, EveryEnableStacksAnotherShake) {
    engine::SceneObject& o = Make();
    auto& a = Prepare<game::ZObjectAnimator>(o);
    a.value = 20, a.time = 0.5f;
    o.SetActive(true);
    Frame();
    a.SetEnabled(false);
    a.SetEnabled(true);
    Frame();
    // Disabling does not cancel the first shake, so both are alive here.
    EXPECT_EQ(engine.tweens().count(), 2u);
}

TEST_F(ObjectAnimatorTest, NoneDoesNothing) {
    engine::SceneObject& o = Make();
    auto& a = Prepare<game::ZObjectAnimator>(o);
    a.animType = game::ANIM_TYPE::NONE, a.value = 20, a.time = 0.5f;
    o.SetActive(true);
    Seconds(0.5);
    EXPECT_EQ(engine.tweens().count(), 0u);
    EXPECT_FLOAT_EQ(o.transform().localEulerZ(), 0);
}

} // namespace
