// SPDX-License-Identifier: MIT
// The sound on/off control: the menu layer's button and the M key flip it, and the saved game remembers
// it under a key of its own. Muted, no clip plays; nothing else changes.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/scene/behaviour.h"

namespace game {

class SoundSwitch : public engine::Behaviour {
public:
    static constexpr const char* kPrefKey = "SoundMuted";
    static inline SoundSwitch* instance = nullptr;

    const engine::AudioClip* m_audioButton = nullptr; // editor-set; heard when the sound comes back on

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Toggle();
    void SetMuted(bool muted);
    bool muted() const { return muted_; }

private:
    bool muted_ = false;
};

} // namespace game
