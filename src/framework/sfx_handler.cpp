// SPDX-License-Identifier: MIT
#include "framework/sfx_handler.h"

#include "engine/core/random_source.h"
#include "framework/z_audio_mgr.h"

namespace game {

// Draws one clip per request and hands it to the sound pool. An empty list yields null, so both
// play methods then stay silent.
const engine::AudioClip* SFXHandler::Pick() const {
    if (m_listAudio.empty()) return nullptr;
    const int index = engine::Random::Range(0, int(m_listAudio.size()) - 1);
    return m_listAudio[size_t(index)];
}

void SFXHandler::PlaySFX() const {
    if (const engine::AudioClip* clip = Pick())
        if (ZAudioMgr* audio = ZAudioMgr::Instance()) audio->PlaySFX(clip);
}

void SFXHandler::PlaySFXRandomPitch() const {
    // The drawn value remains on the chosen source for later plays that name no volume.
    if (const engine::AudioClip* clip = Pick())
        if (ZAudioMgr* audio = ZAudioMgr::Instance()) audio->PlaySFXVolume(clip, engine::Random::Range(0.05f, 0.3f));
}

} // namespace game
