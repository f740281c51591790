// SPDX-License-Identifier: MIT
// A sound effect as data: layered oscillators with envelopes, parsed from assets/sound/<name>.json and
// synthesised into an AudioClip.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

/// One voice of a sound. Times are seconds from the layer's own start.
struct SoundLayer {
    Waveform wave = Waveform::Sine;
    /// Pitch in Hz, swept to freqEnd over the layer. For noise it is how often a new random value is
    /// drawn (0: every sample), which lowers and roughens the hiss.
    float freq = 440;
    float freqEnd = 440;
    bool exponentialSweep = true; // equal pitch steps per second, which is how a sweep is heard
    float gain = 1;               // 0..1
    float attack = 0.002f;        // rise from silence to full
    float decay = 0;              // curved fall from full to sustain
    float sustain = 1;            // level held after the decay, 0..1
    float release = 0.01f;        // curved fade that ends the layer, reaching silence on its last sample
    float start = 0;              // offset into the clip
    float length = 0;             // whole layer including release; 0 runs to the end of the clip
};

/// A parsed sound recipe. Text format:
///   { "sampleRate": 44100, "duration": s, "gain": master, "lowpass": Hz,
///     "layers": [ { "wave": "sine" | "square" | "triangle" | "saw" | "noise", "freq": Hz,
///                   "freqEnd": Hz, "sweep": "exp" | "linear", "gain": 0..1, "attack": s, "decay": s,
///                   "sustain": 0..1, "release": s, "start": s, "length": s }, ... ] }
/// Only "duration", "layers" and each layer's "wave" (and "freq" for pitched waves) are required.
struct SoundRecipe {
    std::string name;
    int sampleRate = 44100;
    float duration = 0; // seconds
    float gain = 1;     // master, before the soft clip
    float lowpass = 0;  // one-pole cutoff in Hz over the mix; 0 leaves it unfiltered
    std::vector<SoundLayer> layers;

    /// Parses recipe text. Throws std::runtime_error naming `name` and the faulty field, e.g.
    /// "sound 'kick': layers[0].wave: expected one of "sine", ...".
    static SoundRecipe Parse(std::string_view json, std::string name);
};

/// Mixes the layers into round(duration * sampleRate) mono samples, soft-clipped into 16 bits. Noise
/// comes from fixed seeds, so a recipe gives the same samples on every run.
AudioClip Synthesize(const SoundRecipe& recipe);

} // namespace engine
