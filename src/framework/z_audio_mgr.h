// SPDX-License-Identifier: MIT
// The sound pool: 16 audio sources made once, through which every sound of the game is played.
#pragma once

#include <optional>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "framework/z_singleton.h"

namespace game {

class ZAudioMgr : public ZSingleton<ZAudioMgr> {
public:
    static constexpr const char* kTypeName = "ZAudioMgr";
    static constexpr int kSources = 16;

    void Awake() override;

    /// Plays on the first idle source with loop off; dropped when all 16 play. A source keeps every
    /// setting an operation does not set (a volume once set stays for later plays).
    void PlaySFX(const engine::AudioClip* clip);
    void PlaySFX(const engine::AudioClip* clip, bool looping, float pitch);
    void PlaySFX(const engine::AudioClip* clip, bool looping);
    void PlaySFX(const engine::AudioClip* clip, float pitch);
    /// The second argument sets the source's volume.
    void PlaySFXVolume(const engine::AudioClip* clip, float pitch);
    /// Stops every source playing `clip`.
    void StopSFX(const engine::AudioClip* clip);

    const std::vector<engine::AudioSource*>& sources() const { return m_listAudioSource; }

    /// Muted, no clip plays (those playing stop) and nothing else changes.
    void SetMuted(bool muted);
    bool muted() const { return m_muted; }

private:
    void InstantiateAudioSources();
    engine::AudioSource* GetAvailableAudioSource();
    void PlayOn(const engine::AudioClip* clip, bool looping, std::optional<float> pitch, std::optional<float> volume);

    std::vector<engine::AudioSource*> m_listAudioSource;
    bool m_muted = false;
};

} // namespace game
