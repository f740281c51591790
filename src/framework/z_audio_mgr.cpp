// SPDX-License-Identifier: MIT
#include "framework/z_audio_mgr.h"

namespace game {

// Builds a fixed pool of audio sources on its own object and plays each clip on the first idle
// one. Awake has to come before the first play, since an empty pool drops the sound. The play
// overloads all go through PlayOn and differ only in the settings they pass.
void ZAudioMgr::Awake() { InstantiateAudioSources(); }

void ZAudioMgr::InstantiateAudioSources() {
    m_listAudioSource.clear();
    m_listAudioSource.reserve(kSources);
    for (int i = 0; i < kSources; ++i) m_listAudioSource.push_back(&object().AddComponent<engine::AudioSource>());
}

engine::AudioSource* ZAudioMgr::GetAvailableAudioSource() {
    for (engine::AudioSource* source : m_listAudioSource)
        if (!source->isPlaying()) return source;
    return nullptr;
}

void ZAudioMgr::PlayOn(const engine::AudioClip* clip, bool looping, std::optional<float> pitch,
                       std::optional<float> volume) {
    // A sound requested while muted is discarded, not queued, so unmuting does not bring it back.
    if (m_muted) return;
    engine::AudioSource* source = GetAvailableAudioSource();
    if (!source) return; // all 16 busy: the sound is dropped
    // Settings an operation does not name stay as the source last had them.
    if (pitch) source->SetPitch(*pitch);
    // After a play at volume 0.1, a plain PlaySFX landing on the same source is also heard at 0.1.
    if (volume) source->SetVolume(*volume);
    source->SetLoop(looping);
    source->SetClip(clip);
    source->Play();
}

void ZAudioMgr::PlaySFX(const engine::AudioClip* clip) { PlayOn(clip, false, {}, {}); }
void ZAudioMgr::PlaySFX(const engine::AudioClip* clip, bool looping, float pitch) { PlayOn(clip, looping, pitch, {}); }
// A bool second argument picks this overload and a float the pitch one; an int is ambiguous and
// does not compile.
void ZAudioMgr::PlaySFX(const engine::AudioClip* clip, bool looping) { PlayOn(clip, looping, {}, {}); }
void ZAudioMgr::PlaySFX(const engine::AudioClip* clip, float pitch) { PlayOn(clip, false, pitch, {}); }
void ZAudioMgr::PlaySFXVolume(const engine::AudioClip* clip, float pitch) { PlayOn(clip, false, {}, pitch); }

void ZAudioMgr::SetMuted(bool muted) {
    m_muted = muted;
    if (muted)
        for (engine::AudioSource* source : m_listAudioSource) source->Stop();
}

void ZAudioMgr::StopSFX(const engine::AudioClip* clip) {
    for (engine::AudioSource* source : m_listAudioSource)
        if (source->clip() == clip) source->Stop();
}

} // namespace game
