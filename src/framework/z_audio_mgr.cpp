// SPDX-License-Identifier: MIT
#include "framework/z_audio_mgr.h"

namespace game {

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

void ZAudioMgr::PlaySFX(const engine::AudioClip* clip) {
    engine::AudioSource* source = GetAvailableAudioSource();
    if (!source) return;
    source->SetLoop(false);
    source->SetClip(clip);
    source->Play();
}

void ZAudioMgr::PlaySFX(const engine::AudioClip* clip, bool looping, float pitch) {
    engine::AudioSource* source = GetAvailableAudioSource();
    if (!source) return;
    source->SetPitch(pitch);
    source->SetLoop(looping);
    source->SetClip(clip);
    source->Play();
}

void ZAudioMgr::PlaySFX(const engine::AudioClip* clip, bool looping) {
    engine::AudioSource* source = GetAvailableAudioSource();
    if (!source) return;
    source->SetLoop(looping);
    source->SetClip(clip);
    source->Play();
}

void ZAudioMgr::PlaySFX(const engine::AudioClip* clip, float pitch) {
    engine::AudioSource* source = GetAvailableAudioSource();
    if (!source) return;
    source->SetPitch(pitch);
    source->SetLoop(false);
    source->SetClip(clip);
    source->Play();
}

void ZAudioMgr::PlaySFXVolume(const engine::AudioClip* clip, float pitch) {
    engine::AudioSource* source = GetAvailableAudioSource();
    if (!source) return;
    source->SetVolume(pitch);
    source->SetLoop(false);
    source->SetClip(clip);
    source->Play();
}

void ZAudioMgr::StopSFX(const engine::AudioClip* clip) {
    for (engine::AudioSource* source : m_listAudioSource)
        if (source->clip() == clip) source->Stop();
}

} // namespace game
