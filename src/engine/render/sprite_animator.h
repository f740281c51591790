// SPDX-License-Identifier: MIT
// A flip-book animator: cycles the sprite of the renderer on its object through a list of recipes.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/behaviour.h"

namespace engine {

class SpriteRenderer;

class SpriteAnimator : public Behaviour {
public:
    /// Recipe names shown in turn; empty leaves the renderer alone.
    std::vector<std::string> frames;
    /// Frames per second of game time; 0 or less holds the current frame.
    float framesPerSecond = 10;

    void Update() override;

    /// In recorded-playback mode the live animation stops on the frame it shows.
    bool recorderMode() const { return recorder_; }
    void SetRecorderMode(bool on) { recorder_ = on; }
    int currentFrame() const { return current_; }

private:
    float elapsed_ = 0;
    int current_ = 0;
    bool recorder_ = false;
};

} // namespace engine
