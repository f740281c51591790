// SPDX-License-Identifier: MIT
#include "ui/tutorial_hand_animator.h"

#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_image.h"

namespace game {

// Loops a drag gesture as a chain of tweens: the 0.6 s move ends in AnimateRelease, whose 0.8 s
// hold ends in AnimateReset, which calls AnimateUpperRight with the stored start again. One round
// takes about 1.4 s. Running tweens are cancelled on entry, so a restart in mid-gesture does not
// leave two chains pulling at the hand.
void TutorialHandAnimator::AnimateUpperRight(engine::Vec3 position) {
    engine::Tween::Cancel(object());
    currentPosition = position;
    object().transform().SetPosition(position);
    engine::Tween::Move(object(), position + engine::Vec3{3, 8, 0}, 0.6f).SetOnComplete([this] {
        AnimateRelease();
    });
    ShowSprite(m_spriteDown);
}

void TutorialHandAnimator::AnimateRelease() {
    // A move to where the hand already is: a hold that still ends in the next step.
    engine::Tween::Move(object(), object().transform().position(), 0.8f).SetOnComplete([this] {
        AnimateReset();
    });
    ShowSprite(m_spriteUp);
}

void TutorialHandAnimator::AnimateReset() {
    object().transform().SetLocalPosition(currentPosition);
    AnimateUpperRight(currentPosition);
}

void TutorialHandAnimator::ShowSprite(const std::string& name) {
    // Both component kinds are tried; an object with neither keeps its look and still moves.
    if (auto* sprite = GetComponent<engine::SpriteRenderer>())
        sprite->SetSprite(name);
    if (auto* image = GetComponent<engine::UiImage>())
        image->SetSprite(name);
}

} // namespace game
