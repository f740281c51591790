// SPDX-License-Identifier: MIT
// Sound recipes: parsing with field-level errors, and an additive synthesiser with envelopes and a filter.
#include "engine/audio/sound_recipe.h"

#include <algorithm>
#include <cmath>

#include "engine/resources/recipe_reader.h"

namespace engine {

namespace {

constexpr float kMaxDuration = 30; // longer than any effect; stops damaged data allocating gigabytes
constexpr size_t kMaxLayers = 64;
constexpr double kTwoPi = 6.283185307179586;

SoundLayer ReadLayer(const RecipeReader& r, const SoundRecipe& recipe) {
    r.RejectUnknown({"wave", "freq", "freqEnd", "sweep", "gain", "attack", "decay", "sustain", "release",
                     "start", "length"});
    SoundLayer l;
    l.wave = Waveform(r.Choice("wave", {"sine", "square", "triangle", "saw", "noise"}));
    const float nyquist = float(recipe.sampleRate) / 2;
    if (l.wave == Waveform::Noise) {
        l.freq = r.Number("freq", 0, nyquist, 0);
    } else {
        l.freq = r.Number("freq", 1, nyquist);
    }
    l.freqEnd = r.Number("freqEnd", l.wave == Waveform::Noise ? 0 : 1, nyquist, l.freq);
    l.exponentialSweep = r.Choice("sweep", {"exp", "linear"}, 0) == 0;
    l.gain = r.Number("gain", 0, 1, l.gain);
    l.attack = r.Number("attack", 0, recipe.duration, l.attack);
    l.decay = r.Number("decay", 0, recipe.duration, l.decay);
    l.sustain = r.Number("sustain", 0, 1, l.sustain);
    l.release = r.Number("release", 0, recipe.duration, l.release);
    l.start = r.Number("start", 0, recipe.duration, 0);
    if (l.start >= recipe.duration)
        r.Fail("start", "the layer starts after the clip ends");
    l.length = r.Number("length", 0, recipe.duration, 0);
    return l;
}

/// xorshift32: tiny, and the same sequence everywhere, unlike <random>'s distributions.
class NoiseSource {
public:
    explicit NoiseSource(uint32_t seed) : state_(seed ? seed : 1) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return float(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

private:
    uint32_t state_;
};

// PolyBLEP: rounds off the jump of a square or saw over one sample so high notes do not alias into
// harsh whistles. t is the phase in cycles, dt the phase step.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Linear below the knee, then a tanh curve that meets full scale smoothly: loud mixes round off
// instead of wrapping, and quiet ones pass untouched.
float SoftClip(float x) {
    constexpr float kKnee = 0.75f;
    const float m = std::fabs(x);
    if (m <= kKnee)
        return x;
    const float y = kKnee + (1.0f - kKnee) * std::tanh((m - kKnee) / (1.0f - kKnee));
    return x < 0 ? -y : y;
}

void RenderLayer(const SoundLayer& l, size_t index, int rate, std::vector<float>& mix) {
    const size_t total = mix.size();
    const size_t first = size_t(std::lround(double(l.start) * rate));
    if (first >= total)
        return;
    size_t count = l.length > 0 ? size_t(std::lround(double(l.length) * rate)) : total - first;
    count = std::min(count, total - first);
    if (count == 0)
        return;

    const double attack = double(l.attack) * rate, decay = double(l.decay) * rate;
    const double release = double(l.release) * rate;
    // An exponential sweep needs both ends above zero (noise may start from 0, "every sample").
    const bool expSweep = l.exponentialSweep && l.freq > 0 && l.freqEnd > 0 && l.freq != l.freqEnd;
    const double ratio = expSweep ? std::log(double(l.freqEnd) / double(l.freq)) : 0.0;
    NoiseSource noise(0x9E3779B9u * uint32_t(index + 1) ^ 0x2545F491u);
    float held = noise.Next();
    double phase = 0;

    for (size_t i = 0; i < count; ++i) {
        const double t = count > 1 ? double(i) / double(count - 1) : 0.0;
        const double f = expSweep ? l.freq * std::exp(ratio * t) : l.freq + (l.freqEnd - l.freq) * t;
        const double dt = f / rate;
        double v = 0;
        switch (l.wave) {
        case Waveform::Sine:
            v = std::sin(kTwoPi * phase);
            break;
        case Waveform::Square:
            v = (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
            break;
        case Waveform::Triangle: {
            // Shifted a quarter cycle so it starts at zero like the sine.
            v = 1.0 - 4.0 * std::fabs(std::fmod(phase + 0.25, 1.0) - 0.5);
            break;
        }
        case Waveform::Saw:
            v = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
            break;
        case Waveform::Noise:
            if (f <= 0) {
                held = noise.Next();
            } else if (phase + dt >= 1.0) {
                held = noise.Next();
            }
            v = held;
            break;
        }
        phase += dt;
        phase -= std::floor(phase);

        const double di = double(i);
        double env = 1.0;
        if (di < attack) {
            env = di / attack;
        } else if (di - attack < decay) {
            // Decay and release follow a square curve: quick at first, then lingering, which is how a
            // struck or plucked thing dies away (a straight line sounds cut off).
            const double left = 1.0 - (di - attack) / decay;
            env = l.sustain + (1.0 - l.sustain) * left * left;
        } else {
            env = l.sustain;
        }
        // The release is the tail of the layer and reaches zero exactly on its last sample.
        if (release > 0) {
            const double left = std::min(1.0, double(count - 1 - i) / release);
            env *= left * left;
        }
        mix[first + i] += float(v * env * l.gain);
    }
}

} // namespace

SoundRecipe SoundRecipe::Parse(std::string_view json, std::string name) {
    const std::string label = "sound '" + name + "'";
    const nlohmann::json doc = RecipeReader::ParseDocument(json, label);
    const RecipeReader r(doc, label);
    r.RejectUnknown({"sampleRate", "duration", "gain", "lowpass", "layers"});

    SoundRecipe out;
    out.name = std::move(name);
    out.sampleRate = r.Integer("sampleRate", 8000, 192000, 44100);
    out.duration = r.Number("duration", 0.001f, kMaxDuration);
    out.gain = r.Number("gain", 0, 8, 1);
    out.lowpass = r.Number("lowpass", 1, float(out.sampleRate) / 2, 0);
    const nlohmann::json& layers = r.Array("layers", kMaxLayers);
    for (size_t i = 0; i < layers.size(); ++i)
        out.layers.push_back(ReadLayer(r.Element("layers", layers[i], i), out));
    return out;
}

AudioClip Synthesize(const SoundRecipe& recipe) {
    AudioClip clip;
    clip.name = recipe.name;
    clip.sampleRate = recipe.sampleRate;
    if (recipe.sampleRate <= 0 || !(recipe.duration > 0))
        return clip;
    const double frames = std::min(double(recipe.duration), double(kMaxDuration)) * recipe.sampleRate;
    std::vector<float> mix(size_t(std::lround(frames)), 0.0f);
    for (size_t i = 0; i < recipe.layers.size(); ++i)
        RenderLayer(recipe.layers[i], i, recipe.sampleRate, mix);

    if (recipe.lowpass > 0) {
        const float a = float(1.0 - std::exp(-kTwoPi * recipe.lowpass / recipe.sampleRate));
        float y = 0;
        for (float& x : mix) {
            y += a * (x - y);
            x = y;
        }
    }
    clip.samples.resize(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        clip.samples[i] = int16_t(std::lround(SoftClip(mix[i] * recipe.gain) * 32767.0f));
    return clip;
}

} // namespace engine
