// SPDX-License-Identifier: MIT
// Offers the rewarded video after a miss: shortly after the miss, from a level on, and only while a video
// is ready, it shows the game scene's watch-video prompt (whose button starts the video). The game scene
// hides the prompt again on the next kick and on every outcome.
#pragma once

#include "engine/scene/behaviour.h"

namespace game {

class GameScene;

class WatchVideoOffer : public engine::Behaviour {
public:
    // ---- editor-set ----
    GameScene* m_gameScene = nullptr;
    /// Game seconds between the miss and the offer.
    float m_delay = 0.5f;
    /// The first level at which a miss is offered the video.
    int m_fromLevel = 3;

    void Update() override;

private:
    bool judged_ = false;
    bool pending_ = false;
    double missAt_ = 0;
};

} // namespace game
