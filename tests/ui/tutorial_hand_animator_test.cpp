// SPDX-License-Identifier: MIT
// The tutorial hand's drag loop and its restart.
#include <string>
#include <utility>
#include <vector>

#include "animator_fixture.h"
#include "engine/render/sprite_renderer.h"
#include "ui/tutorial_hand_animator.h"

namespace {

// Drives the hand through its drag, release and hold, and checks place and sprite by time. The
// fixture builds one hand with a sprite renderer and the animator, and names the two sprites
// before a test starts the loop. The tests then step frames, either through more than one cycle or
// into a second call that interrupts the first.
class TutorialHandTest : public testing_support::AnimatorFixture {
protected:
    TutorialHandTest()
        : hand(Make("hand")), sprite(hand.AddComponent<engine::SpriteRenderer>()),
          anim(hand.AddComponent<game::TutorialHandAnimator>()) {
        anim.m_spriteDown = "hand_down";
        anim.m_spriteUp = "hand_up";
    }
    engine::SceneObject& hand;
    engine::SpriteRenderer& sprite;
    game::TutorialHandAnimator& anim;
};

void ExpectAt(engine::SceneObject& o, float x, float y) {
    EXPECT_NEAR(o.transform().position().x, x, 0.02f);
    EXPECT_NEAR(o.transform().position().y, y, 0.02f);
}

TEST_F(TutorialHandTest, DragsUpRightLetsGoHoldsAndStartsOver) {
    anim.AnimateUpperRight({1, 2, 0});
    // No frame has run yet: the call itself must place the hand and press it.
    ExpectAt(hand, 1, 2);
    EXPECT_EQ(sprite.sprite(), "hand_down");
    Frame();
    Seconds(0.3);
    // The drag covers (3, 8), from (1, 2) to (4, 10), so its middle is (2.5, 6).
    ExpectAt(hand, 2.5f, 6); // half way along the 0.6 s drag
    // Watch the sprite switch: released after the drag, pressed again after the 0.8 s hold.
    std::vector<std::pair<double, std::string>> switches;
    std::string shown = sprite.sprite();
    // 150 frames reach from 0.3 s to 2.8 s, which takes in the release at 0.6, the press at 1.4
    // and the release at 2.0.
    for (int i = 0; i < 150; ++i) {
        Frame();
        if (sprite.sprite() == shown)
            continue;
        shown = sprite.sprite();
        switches.emplace_back(0.3 + (i + 1) / 60.0, shown);
        if (shown == "hand_up")
            ExpectAt(hand, 4, 10);
        if (shown == "hand_down")
            ExpectAt(hand, 1, 2);
    }
    // An assertion, as the lines below index three entries.
    ASSERT_EQ(switches.size(), 3u);
    EXPECT_NEAR(switches[0].first, 0.6, 0.05);
    EXPECT_EQ(switches[0].second, "hand_up");
    EXPECT_NEAR(switches[1].first, 1.4, 0.05);
    EXPECT_EQ(switches[1].second, "hand_down");
    EXPECT_NEAR(switches[2].first, 2.0, 0.08);
}

TEST_F(TutorialHandTest, ACallDuringTheLoopRestartsItFromTheNewPlace) {
    anim.AnimateUpperRight({1, 2, 0});
    Frame();
    Seconds(0.4);
    anim.AnimateUpperRight({-5, 0, 0});
    ExpectAt(hand, -5, 0);
    EXPECT_EQ(engine.tweens().count(), 1u) << "the first loop's tween is cancelled";
    Frame();
    Seconds(0.6);
    // The same (3, 8) drag, now from (-5, 0).
    ExpectAt(hand, -2, 8);
}

} // namespace
