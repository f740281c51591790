// SPDX-License-Identifier: MIT
// The tutorial's hand: presses, drags up and to the right, lets go, holds, and starts over.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/scene/behaviour.h"

namespace game {

class TutorialHandAnimator : public engine::Behaviour {
public:
    /// Sprite names of the pressed and the released hand (art recipes); shown on the object's sprite
    /// renderer or UI image, whichever it has.
    std::string m_spriteDown;
    std::string m_spriteUp;

    /// Cancels the hand's tweens and starts the loop from `position` (world).
    void AnimateUpperRight(engine::Vec3 position);
    /// The hand lets go and holds still for 0.8 s.
    void AnimateRelease();
    /// Back to the start of the drag, and again.
    void AnimateReset();

private:
    void ShowSprite(const std::string& name);
    engine::Vec3 currentPosition{};
};

} // namespace game
