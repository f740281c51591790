// SPDX-License-Identifier: MIT
#include "engine/render/sprite_animator.h"

#include "engine/core/clock.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"

namespace engine {

// Advances the frame index by game time and hands the renderer a new sprite name only when it
// differs.
void SpriteAnimator::Update() {
    if (recorder_ || frames.empty() || framesPerSecond <= 0) return;
    SpriteRenderer* renderer = GetComponent<SpriteRenderer>();
    if (!renderer) return;
    elapsed_ += Time::deltaTime();
    const float period = 1 / framesPerSecond;
    // Leftover time carries over: at 10 frames per second, 0.25 s advances two frames and keeps
    // about 0.05 s.
    while (elapsed_ >= period) {
        elapsed_ -= period;
        current_ = (current_ + 1) % static_cast<int>(frames.size());
    }
    if (current_ >= static_cast<int>(frames.size())) current_ = 0;
    if (renderer->sprite() != frames[static_cast<size_t>(current_)]) renderer->SetSprite(frames[static_cast<size_t>(current_)]);
}

} // namespace engine
