// SPDX-License-Identifier: MIT
// Depends on SDL2 and SDL2_mixer, which is opened when a device is first asked for (TB_SDL2_MIXER_SONAME, set
// by the build): linked in, it and its codec libraries would cost every start, headless ones that never
// play a sound included. Cannot: pitch live (a pitched copy of the clip is made once per pitch, in steps
// of 1/100) or play more than one clip per channel.
#include "engine/audio/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/logger.h"
#include "platform/shared_library.h"

namespace engine {

namespace {

/// The SDL2_mixer functions the backend calls.
struct Mixer {
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    std::string error; // empty when every function was found
};

/// Opened once, on first use; a backend exists only when this has no error.
const Mixer& Mix() {
    static const Mixer mixer = [] {
        Mixer m;
#if TB_MIXER_LINKED
        // Linked in where nothing can be opened later (the browser).
        m = {&Mix_OpenAudio, &Mix_QuerySpec, &Mix_CloseAudio, &Mix_AllocateChannels, &Mix_QuickLoad_RAW,
             &Mix_FreeChunk, &Mix_PlayChannel, &Mix_HaltChannel, &Mix_Playing, &Mix_Volume, ""};
#else
        SharedLibrary lib(TB_SDL2_MIXER_SONAME);
        lib.Load(m.OpenAudio, "Mix_OpenAudio");
        lib.Load(m.QuerySpec, "Mix_QuerySpec");
        lib.Load(m.CloseAudio, "Mix_CloseAudio");
        lib.Load(m.AllocateChannels, "Mix_AllocateChannels");
        lib.Load(m.QuickLoad_RAW, "Mix_QuickLoad_RAW");
        lib.Load(m.FreeChunk, "Mix_FreeChunk");
        lib.Load(m.PlayChannel, "Mix_PlayChannel");
        lib.Load(m.HaltChannel, "Mix_HaltChannel");
        lib.Load(m.Playing, "Mix_Playing");
        lib.Load(m.Volume, "Mix_Volume");
        m.error = lib.ok() ? "" : lib.error();
#endif
        return m;
    }();
    return mixer;
}

} // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(Logger& log) {
    const Mixer& mix = Mix();
    if (!mix.error.empty()) {
        log.Write(LogLevel::WARNING, "No audio mixer (" + mix.error + "): the game plays silently");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || mix.OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        log.Write(LogLevel::WARNING, std::string("No audio device (") + SDL_GetError() + "): the game plays silently");
        return nullptr;
    }
    std::unique_ptr<SdlMixerBackend> backend(new SdlMixerBackend());
    Uint16 format = 0;
    mix.QuerySpec(&backend->rate_, &format, &backend->channels_);
    backend->EnsureChannels(15);
    return backend;
}

SdlMixerBackend::~SdlMixerBackend() {
    Mix().HaltChannel(-1);
    for (auto& [key, c] : chunks_) Mix().FreeChunk(c.chunk);
    Mix().CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerBackend::EnsureChannels(int channel) {
    if (channel < allocated_) return;
    allocated_ = Mix().AllocateChannels(channel + 1);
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
    c.chunk = Mix().QuickLoad_RAW(reinterpret_cast<Uint8*>(c.samples.data()), Uint32(c.samples.size() * sizeof(int16_t)));
    return c.chunk;
}

void SdlMixerBackend::Play(int channel, const AudioClip& clip, float volume, float pitch, bool loop) {
    if (channel < 0) return;
    EnsureChannels(channel);
    Mix_Chunk* chunk = ChunkFor(clip, pitch);
    if (!chunk) return;
    Mix().Volume(channel, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    Mix().PlayChannel(channel, chunk, loop ? -1 : 0);
}

void SdlMixerBackend::Stop(int channel) {
    if (channel >= 0 && channel < allocated_) Mix().HaltChannel(channel);
}

bool SdlMixerBackend::IsPlaying(int channel) const { return channel >= 0 && channel < allocated_ && Mix().Playing(channel); }

void SdlMixerBackend::SetVolume(int channel, float volume) {
    if (channel >= 0 && channel < allocated_)
        Mix().Volume(channel, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

} // namespace engine
