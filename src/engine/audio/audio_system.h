// SPDX-License-Identifier: MIT
// Audio playback: one channel per audio source, played by a backend (SDL2_mixer in the window, a silent
// deterministic one headless and in tests).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

class Clock;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Play(int channel, const AudioClip& clip, float volume, float pitch, bool loop) = 0;
    virtual void Stop(int channel) = 0;
    virtual bool IsPlaying(int channel) const = 0;
    virtual void SetVolume(int channel, float volume) = 0;
};

/// Plays nothing; a channel counts as playing for the clip's length (over the pitch) in unscaled engine
/// time, or for ever when looping, so tests see what a player would hear.
class SilentAudioBackend : public AudioBackend {
public:
    explicit SilentAudioBackend(const Clock& clock) : clock_(clock) {}
    void Play(int channel, const AudioClip& clip, float volume, float pitch, bool loop) override;
    void Stop(int channel) override;
    bool IsPlaying(int channel) const override;
    void SetVolume(int, float) override {}

private:
    struct Channel {
        double endsAt = -1;
        bool loop = false;
    };
    const Clock& clock_;
    std::vector<Channel> channels_;
};

/// One play as the audio system saw it, for tests and the driver.
struct PlayRecord {
    std::string clip;
    int channel;
    float volume, pitch;
    bool loop;
};

class AudioSystem {
public:
    explicit AudioSystem(const Clock& clock);
    ~AudioSystem();

    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }

    /// Channels are handed to audio sources for their lifetime.
    int AcquireChannel();
    void ReleaseChannel(int channel);
    int channelsInUse() const;

    void Play(int channel, const AudioClip& clip, float volume, float pitch, bool loop);
    void Stop(int channel);
    bool IsPlaying(int channel) const;

    /// No device plays the sound (the window found none): the game shows sound as off, whatever the
    /// player chose, and keeps the choice for a machine that has one.
    bool deviceMissing() const { return deviceMissing_; }
    void SetDeviceMissing(bool missing) { deviceMissing_ = missing; }

    /// Keeps a record of every play (off by default, so a long session does not grow it).
    void SetRecording(bool on) { recording_ = on; }
    const std::vector<PlayRecord>& plays() const { return plays_; }
    void ClearPlays() { plays_.clear(); }

private:
    std::unique_ptr<AudioBackend> backend_;
    std::vector<bool> used_;
    std::vector<PlayRecord> plays_;
    bool recording_ = false;
    bool deviceMissing_ = false;
};

} // namespace engine
