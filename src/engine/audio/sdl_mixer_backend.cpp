// SPDX-License-Identifier: MIT
// Depends on SDL2 and SDL2_mixer. Cannot: pitch live (a pitched copy of the clip is made once per pitch,
// in steps of 1/100) or play more than one clip per channel.
#include "engine/audio/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/logger.h"

namespace engine {

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(Logger& log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        log.Write(LogLevel::WARNING, std::string("No audio device (") + SDL_GetError() + "): the game plays silently");
        return nullptr;
    }
    std::unique_ptr<SdlMixerBackend> backend(new SdlMixerBackend());
    Uint16 format = 0;
    Mix_QuerySpec(&backend->rate_, &format, &backend->channels_);
    backend->EnsureChannels(15);
    return backend;
}

SdlMixerBackend::~SdlMixerBackend() {
    Mix_HaltChannel(-1);
    for (auto& [key, c] : chunks_) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerBackend::EnsureChannels(int channel) {
    if (channel < allocated_) return;
    allocated_ = Mix_AllocateChannels(channel + 1);
}

Mix_Chunk* SdlMixerBackend::ChunkFor(const AudioClip& clip, float pitch) {
    const int step = std::max(1, int(std::lround(pitch * 100)));
    Chunk& c = chunks_[{&clip, step}];
    if (c.chunk) return c.chunk;
    // Resample the mono clip to the device's rate (and the pitch), then spread it over its channels.
    const double ratio = double(clip.sampleRate) / double(rate_) * (step / 100.0);
    const size_t frames = clip.samples.empty() ? 0 : size_t(double(clip.samples.size()) / ratio);
    c.samples.resize(frames * size_t(channels_));
    for (size_t i = 0; i < frames; ++i) {
        const double at = double(i) * ratio;
        const size_t k = size_t(at);
        const double f = at - double(k);
        const double a = clip.samples[std::min(k, clip.samples.size() - 1)];
        const double b = clip.samples[std::min(k + 1, clip.samples.size() - 1)];
        const auto v = int16_t(std::lround(a + (b - a) * f));
        for (int ch = 0; ch < channels_; ++ch) c.samples[i * size_t(channels_) + size_t(ch)] = v;
    }
    c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.samples.data()), Uint32(c.samples.size() * sizeof(int16_t)));
    return c.chunk;
}

void SdlMixerBackend::Play(int channel, const AudioClip& clip, float volume, float pitch, bool loop) {
    if (channel < 0) return;
    EnsureChannels(channel);
    Mix_Chunk* chunk = ChunkFor(clip, pitch);
    if (!chunk) return;
    Mix_Volume(channel, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

void SdlMixerBackend::Stop(int channel) {
    if (channel >= 0 && channel < allocated_) Mix_HaltChannel(channel);
}

bool SdlMixerBackend::IsPlaying(int channel) const { return channel >= 0 && channel < allocated_ && Mix_Playing(channel); }

void SdlMixerBackend::SetVolume(int channel, float volume) {
    if (channel >= 0 && channel < allocated_)
        Mix_Volume(channel, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

} // namespace engine
