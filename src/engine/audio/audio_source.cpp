// SPDX-License-Identifier: MIT
#include "engine/audio/audio_source.h"

#include "engine/core/engine.h"

namespace engine {

// Holds one audio channel while the source is attached: OnAttach takes it, and OnDetach or else
// the destructor gives it back. A negative channel_ means none is held, and then no call reaches
// the audio system. The destructor alone allows for an engine that is already gone.
AudioSource::~AudioSource() {
    if (channel_ >= 0)
        if (Engine* e = Engine::CurrentOrNull()) e->audio().ReleaseChannel(channel_);
}

void AudioSource::OnAttach() { channel_ = Engine::Current().audio().AcquireChannel(); }

void AudioSource::OnDeactivate() {
    if (channel_ >= 0) Engine::Current().audio().Stop(channel_);
}

void AudioSource::OnDetach() {
    if (channel_ >= 0) Engine::Current().audio().ReleaseChannel(channel_);
    // Keeps the destructor from releasing the same channel again.
    channel_ = -1;
}

void AudioSource::SetVolume(float volume) {
    // Stored even without a channel, so the next Play uses it.
    volume_ = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
    if (channel_ >= 0) Engine::Current().audio().backend().SetVolume(channel_, volume_);
}

void AudioSource::Play() {
    if (!clip_ || channel_ < 0 || !isActiveAndEnabled()) return;
    Engine::Current().audio().Play(channel_, *clip_, volume_, pitch_, loop_);
}

void AudioSource::Stop() {
    if (channel_ >= 0) Engine::Current().audio().Stop(channel_);
}

bool AudioSource::isPlaying() const { return channel_ >= 0 && Engine::Current().audio().IsPlaying(channel_); }

} // namespace engine
