// SPDX-License-Identifier: MIT
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/core/clock.h"

namespace engine {

// Channels are plain indices that AudioSystem lends out, forwarding plays, stops and queries to
// its one backend. The silent backend starts no sound but stores when each would end. Each side
// keeps its own table, so the backend's grows on first play, not when a channel is acquired.
void SilentAudioBackend::Play(int channel, const AudioClip& clip, float, float pitch, bool loop) {
    if (channel < 0) return;
    if (channels_.size() <= size_t(channel)) {
        // Room for the channels a game uses at the first, not one more at a time as each is first played.
        if (channels_.capacity() <= size_t(channel)) channels_.reserve(std::max<size_t>(32, size_t(channel) + 1));
        channels_.resize(size_t(channel) + 1);
    }
    // A pitch of 0 or less uses the plain length, avoiding a division by zero; 3 s at pitch 1.5
    // lasts 2 s.
    const double length = pitch > 0 ? clip.length() / pitch : clip.length();
    channels_[size_t(channel)] = {clock_.unscaledTime() + length, loop};
}

void SilentAudioBackend::Stop(int channel) {
    // Resetting also clears the loop flag, which would otherwise keep the channel playing for
    // ever.
    if (channel >= 0 && size_t(channel) < channels_.size()) channels_[size_t(channel)] = {};
}

bool SilentAudioBackend::IsPlaying(int channel) const {
    if (channel < 0 || size_t(channel) >= channels_.size()) return false;
    const Channel& c = channels_[size_t(channel)];
    return c.loop || clock_.unscaledTime() < c.endsAt;
}

AudioSystem::AudioSystem(const Clock& clock) : backend_(std::make_unique<SilentAudioBackend>(clock)) {}
AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // Null is ignored, so the other methods can use backend_ unchecked.
    if (backend) backend_ = std::move(backend);
}

int AudioSystem::AcquireChannel() {
    // The lowest free index goes first: with 0 and 2 taken, 1 is returned.
    for (size_t i = 0; i < used_.size(); ++i)
        if (!used_[i]) {
            used_[i] = true;
            return int(i);
        }
    used_.push_back(true);
    return int(used_.size() - 1);
}

void AudioSystem::ReleaseChannel(int channel) {
    if (channel < 0 || size_t(channel) >= used_.size()) return;
    // Stopped before it is freed, so the next owner does not inherit a running sound.
    backend_->Stop(channel);
    used_[size_t(channel)] = false;
}

int AudioSystem::channelsInUse() const {
    int n = 0;
    for (bool u : used_) n += u;
    return n;
}

void AudioSystem::Play(int channel, const AudioClip& clip, float volume, float pitch, bool loop) {
    // Recorded even when the backend ignores the play, as for a negative channel.
    if (recording_) plays_.push_back({clip.name, channel, volume, pitch, loop});
    backend_->Play(channel, clip, volume, pitch, loop);
}

void AudioSystem::Stop(int channel) { backend_->Stop(channel); }
bool AudioSystem::IsPlaying(int channel) const { return backend_->IsPlaying(channel); }

} // namespace engine
