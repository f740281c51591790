// SPDX-License-Identifier: MIT
// A UI button that plays its sound on pointer down and forwards presses to the overlay scene at the root
// of its hierarchy.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"

namespace game {

class ZGameScene;

class ZButton : public engine::Behaviour {
public:
    const engine::AudioClip* m_audioSFX = nullptr; // editor-set, may be none
    ZGameScene* m_buttonRootScene = nullptr;        // found before the first frame

    void Start() override;
    /// The press, before the release: forwarded down, then the sound.
    void OnPointerDown();
    /// The click: forwarded up; no sound of its own.
    void OnClick();
};

} // namespace game
