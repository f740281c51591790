// SPDX-License-Identifier: MIT
// Sound through SDL2_mixer: one mixer channel per audio source, volume per channel, pitch by resampling.
#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/audio_system.h"

struct Mix_Chunk;

namespace engine {

class Logger;

class SdlMixerBackend : public AudioBackend {
public:
    ~SdlMixerBackend() override;

    /// Opens the audio device with 16 channels; none when there is no device (logged once as a warning,
    /// so the game plays on silently).
    static std::unique_ptr<SdlMixerBackend> Open(Logger& log);

    void Play(int channel, const AudioClip& clip, float volume, float pitch, bool loop) override;
    void Stop(int channel) override;
    bool IsPlaying(int channel) const override;
    void SetVolume(int channel, float volume) override;

private:
    SdlMixerBackend() = default;
    Mix_Chunk* ChunkFor(const AudioClip& clip, float pitch);
    void EnsureChannels(int channel);

    struct Chunk {
        std::vector<int16_t> samples; // at the device's rate and channel count
        Mix_Chunk* chunk = nullptr;
    };
    // Clips are owned by the resource store and live as long as the engine; keyed by clip and pitch.
    std::map<std::pair<const AudioClip*, int>, Chunk> chunks_;
    int rate_ = 44100, channels_ = 2, allocated_ = 0;
};

} // namespace engine
