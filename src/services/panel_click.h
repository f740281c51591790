// SPDX-License-Identifier: MIT
// The click a service panel's buttons make (the privacy panel's): the game scene's button sound. The game
// scene implements it (GameScene, gameplay/game_scene.h), which stands above services/; it is `live` from
// the game scene's Awake until the scene is destroyed, and without it the buttons are silent.
#pragma once

namespace engine {
struct AudioClip;
}

namespace game {

class PanelClick {
public:
    /// The live game scene, if any.
    static inline PanelClick* live = nullptr;

    virtual ~PanelClick() = default;
    /// The clip a press plays (none plays nothing).
    virtual const engine::AudioClip* ClickClip() const = 0;
};

} // namespace game
