// SPDX-License-Identifier: MIT
// An audio source on a scene object: a clip with loop, pitch and volume, played on its own channel.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace engine {

class AudioSource : public Component {
public:
    ~AudioSource() override;

    /// The clip is owned by the resource store; the source only refers to it.
    const AudioClip* clip() const { return clip_; }
    void SetClip(const AudioClip* clip) { clip_ = clip; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float pitch() const { return pitch_; }
    void SetPitch(float pitch) { pitch_ = pitch; }
    float volume() const { return volume_; }
    void SetVolume(float volume);

    /// Plays the clip from its start on this source's channel; without a clip, nothing happens.
    void Play();
    void Stop();
    bool isPlaying() const;
    int channel() const { return channel_; }

protected:
    void OnAttach() override;
    void OnDeactivate() override;
    void OnDetach() override;

private:
    const AudioClip* clip_ = nullptr;
    bool loop_ = false;
    float pitch_ = 1, volume_ = 1;
    int channel_ = -1;
};

} // namespace engine
