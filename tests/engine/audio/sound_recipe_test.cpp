// SPDX-License-Identifier: MIT
// Sound recipes: length, pitch, envelopes, determinism, clipping, errors and the shipped assets.
#include <gtest/gtest.h>

#include "test_support.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/sound_recipe.h"

using engine::AudioClip;
using engine::SoundRecipe;

namespace {

// Parses and renders in one go. Parse throws on a malformed recipe, so a mistake in a test's JSON
// shows up as an exception, not as an odd clip. The name passed here ends up as the clip's name.
AudioClip Synth(const std::string& json) {
    return engine::Synthesize(SoundRecipe::Parse(json, "test"));
}

/// Sign changes between samples [from, to).
int ZeroCrossings(const AudioClip& c, size_t from, size_t to) {
    // A sample of exactly 0 counts as non-negative, so silence adds no crossings and a wave that
    // touches 0 on its way down is counted once. Each sample is compared with the one before it,
    // which is why the loop starts at from + 1. The caller must keep `to` within the clip.
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        n += (c.samples[i - 1] < 0) != (c.samples[i] < 0);
    return n;
}

// Largest absolute sample in [from, to). The end is clamped to the clip, so leaving `to` out means
// "up to the last sample". An empty range, or one starting past the end, gives 0, the same answer
// as silence.
int Peak(const AudioClip& c, size_t from = 0, size_t to = SIZE_MAX) {
    int peak = 0;
    const size_t end = std::min(to, c.samples.size());
    for (size_t i = from; i < end; ++i)
        peak = std::max(peak, std::abs(int(c.samples[i])));
    return peak;
}

} // namespace

TEST(SoundRecipeTest, SampleCountFollowsDurationAndRate) {
    // The sample count is duration times rate, rounded to nearest: 0.001 s at 44100 Hz is 44.1,
    // hence 44. The cases without a sampleRate also pin the default of 44100.
    struct Case {
        const char* header;
        size_t samples;
        int rate;
    } cases[] = {
        {R"("duration": 0.5)", 22050, 44100},
        {R"("duration": 0.25, "sampleRate": 22050)", 5513, 22050}, // 5512.5 rounds up
        {R"("duration": 1, "sampleRate": 8000)", 8000, 8000},
        {R"("duration": 0.001)", 44, 44100},
    };
    for (const Case& c : cases) {
        const AudioClip clip =
            Synth(std::string("{") + c.header + R"(, "layers": [{"wave": "sine", "freq": 300}]})");
        EXPECT_EQ(clip.samples.size(), c.samples) << c.header;
        EXPECT_EQ(clip.sampleRate, c.rate) << c.header;
        // The length comes from the rounded sample count, not from the duration asked for: 5513
        // samples at 22050 Hz last 0.250023 s, which this tolerance tells apart from 0.25.
        EXPECT_NEAR(clip.length(), double(c.samples) / c.rate, 1e-6) << c.header;
        EXPECT_EQ(clip.name, "test");
    }
}

TEST(SoundRecipeTest, PitchMatchesFrequencyForEveryWaveAndSweep) {
    // Two crossings per cycle; one second of each wave.
    for (const char* wave : {"sine", "square", "triangle", "saw"}) {
        const AudioClip c = Synth(std::string(R"({"duration": 1, "layers": [{"wave": ")") + wave +
                                  R"(", "freq": 440, "gain": 0.5}]})");
        EXPECT_NEAR(ZeroCrossings(c, 0, c.samples.size()), 880, 3) << wave;
    }
    // A 200 -> 800 Hz sweep passes 400 Hz half way when exponential and 500 Hz when linear.
    const int rate = 44100, window = rate / 10;
    // From 200 to 800 Hz is a factor of 4, so half way the exponential sweep has gone up by its
    // square root, 2, while the linear one has added half of the 600 Hz.
    for (auto [sweep, mid] : {std::pair{"exp", 400}, std::pair{"linear", 500}}) {
        const AudioClip c = Synth(std::string(R"({"duration": 1, "layers": [{"wave": "sine", "freq": 200,
            "freqEnd": 800, "sweep": ")") +
                                  sweep + R"("}]})");
        // A tenth of a second centred on the middle of the clip, samples 19845 to 24255. It is
        // short enough for the average pitch inside it to stay close to the pitch at the midpoint.
        const int crossings = ZeroCrossings(c, rate / 2 - window / 2, rate / 2 + window / 2);
        // Two crossings per cycle over a tenth of a second give 80 for the exponential sweep and
        // 100 for the linear one, so a tolerance of 3 cannot confuse the two.
        EXPECT_NEAR(crossings, 2 * mid / 10, 3) << sweep;
        // In the last tenth of a second the linear sweep averages 770 Hz and the exponential one
        // about 747 Hz. Both are held against the same 780 Hz figure, 156 crossings, so the
        // tolerance is wider here.
        EXPECT_NEAR(ZeroCrossings(c, size_t(rate) - window, size_t(rate)), 2 * 780 / 10, 6) << sweep;
    }
}

TEST(SoundRecipeTest, EnvelopeStartsAndEndsInSilence) {
    // The layer runs from 0.2 s to 0.7 s: attack until 0.25, decay until 0.35, sustain until 0.6,
    // then release. A square wave stays at full swing throughout its cycle, so the peak of a short
    // window reads the envelope's level directly.
    const AudioClip c = Synth(R"({"duration": 1, "layers": [{"wave": "square", "freq": 220, "gain": 0.5,
        "start": 0.2, "length": 0.5, "attack": 0.05, "decay": 0.1, "sustain": 0.5, "release": 0.1}]})");
    const size_t rate = 44100;
    // The windows below are sample positions in a one-second clip. On a shorter clip Peak would
    // return 0 for the missing part and the silence checks would pass without proof.
    ASSERT_EQ(c.samples.size(), rate);
    EXPECT_EQ(Peak(c, 0, rate * 2 / 10 + 1), 0) << "silent until the layer starts, and its first sample too";
    EXPECT_EQ(Peak(c, rate * 7 / 10 - 1), 0) << "silent from the last sample of the release on";
    // After 200 of the 2205 attack samples the ramp has reached about 9 % of 16383, or 1486; the
    // extra 100 is slack. A layer that began at full level would fail.
    EXPECT_LT(Peak(c, rate * 2 / 10, rate * 2 / 10 + 200), 0.5 * 32767 * 200 / (0.05 * rate) + 100)
        << "attack ramps up";
    EXPECT_NEAR(Peak(c, rate * 24 / 100, rate * 26 / 100), 0.5 * 32767, 900) << "full level after the attack";
    EXPECT_NEAR(Peak(c, rate * 40 / 100, rate * 55 / 100), 0.25 * 32767, 700) << "sustain level";
    // This window is the last tenth of the release, where at most 10 % of the sustain level is
    // left; the bound allows 12 %, about 983.
    EXPECT_LT(Peak(c, rate * 69 / 100, rate * 70 / 100), 0.25 * 32767 * 0.12) << "release fades out";
}

TEST(SoundRecipeTest, SynthesisIsDeterministicAndNoiseLayersDiffer) {
    const std::string json = R"({"duration": 0.3, "lowpass": 3000, "layers": [
        {"wave": "noise", "gain": 0.5},
        {"wave": "noise", "freq": 2000, "freqEnd": 500, "gain": 0.5, "start": 0.1}]})";
    const AudioClip a = Synth(json), b = Synth(json);
    EXPECT_EQ(a.samples, b.samples);
    // Two silent clips would also be equal, so the comparison above needs proof that there is
    // sound.
    EXPECT_GT(Peak(a), 3000);

    // The sine has gain 0 and adds nothing, so each clip is one noise layer, first in the list
    // here and second in the other clip. Different samples show that the seed depends on the
    // layer's place.
    const AudioClip first =
        Synth(R"({"duration": 0.1, "layers": [{"wave": "noise"}, {"wave": "sine", "freq": 9,
        "gain": 0}]})");
    const AudioClip second = Synth(R"({"duration": 0.1, "layers": [{"wave": "sine", "freq": 9, "gain": 0},
        {"wave": "noise"}]})");
    EXPECT_NE(first.samples, second.samples) << "each layer has its own noise seed";
}

TEST(SoundRecipeTest, LoudMixesSoftClipAndLowpassDullsNoise) {
    // One cycle lasts 441 samples, so samples 1 to 219, checked below, lie in the first, positive
    // half. Sample 0 is left out because a sine starts at zero. Without attack and release the
    // envelope cannot lower the level.
    const AudioClip loud = Synth(R"({"duration": 0.1, "gain": 4, "layers": [{"wave": "sine", "freq": 100,
        "attack": 0, "release": 0}]})");
    EXPECT_GT(Peak(loud), 32000);
    // No wrap-around: the first half cycle stays positive however hard it is driven.
    for (size_t i = 1; i < 44100 / 200; ++i)
        ASSERT_GT(loud.samples[i], 0) << i;
    const AudioClip quiet = Synth(R"({"duration": 0.1, "layers": [{"wave": "sine", "freq": 100, "gain": 0.5,
        "attack": 0, "release": 0}]})");
    EXPECT_NEAR(Peak(quiet), 0.5 * 32767, 2) << "below the knee the level passes unchanged";

    // Roughness: the mean step between neighbouring samples, which a low-pass shrinks.
    auto roughness = [](const AudioClip& c) {
        double sum = 0;
        for (size_t i = 1; i < c.samples.size(); ++i)
            sum += std::abs(c.samples[i] - c.samples[i - 1]);
        return sum / double(c.samples.size());
    };
    // Both clips hold the same noise layer in the same place, so they start from the same noise
    // and the low-pass is the one difference.
    const AudioClip raw = Synth(R"({"duration": 0.2, "layers": [{"wave": "noise", "gain": 0.5}]})");
    const AudioClip dull =
        Synth(R"({"duration": 0.2, "lowpass": 500, "layers": [{"wave": "noise", "gain": 0.5}]})");
    EXPECT_LT(roughness(dull), roughness(raw) * 0.2);
}

TEST(SoundRecipeTest, MalformedRecipesNameTheRecipeAndTheField) {
    struct Case {
        std::string json;
        // Looked for as a substring of the message. The entries that begin with "sound 'bad'"
        // check the recipe's name as well as the field. Some limits depend on other fields: at
        // 8000 Hz the highest freq is 4000, half the rate, and a start equal to the duration is
        // already too late.
        std::string error;
    } cases[] = {
        {"{\"duration\": ", "sound 'bad': not valid JSON"},
        {"\"kick\"", "sound 'bad': expected a JSON object at the top"},
        {R"({"layers": [{"wave": "sine", "freq": 1}]})", "sound 'bad': duration: missing"},
        {R"({"duration": 0, "layers": [{"wave": "sine", "freq": 1}]})", "duration: expected a number from"},
        {R"({"duration": 1e9, "layers": [{"wave": "sine", "freq": 1}]})", "duration: expected a number from"},
        {R"({"duration": 1, "sampleRate": 44100.5, "layers": [{"wave": "sine", "freq": 1}]})",
         "sampleRate: expected a whole number from 8000 to 192000"},
        {R"({"duration": 1})", "sound 'bad': layers: missing"},
        {R"({"duration": 1, "layers": []})", "layers: expected a list of 1 to 64 entries"},
        {R"({"duration": 1, "layers": ["sine"]})", "sound 'bad': layers[0]: expected an object"},
        {R"({"duration": 1, "layers": [{"freq": 100}]})", "layers[0].wave: missing"},
        {R"({"duration": 1, "layers": [{"wave": "sin", "freq": 100}]})",
         "layers[0].wave: expected one of \"sine\", \"square\", \"triangle\", \"saw\", \"noise\""},
        {R"({"duration": 1, "layers": [{"wave": "sine"}]})", "layers[0].freq: missing"},
        {R"({"duration": 1, "sampleRate": 8000, "layers": [{"wave": "sine", "freq": 5000}]})",
         "layers[0].freq: expected a number from 1 to 4000"},
        {R"({"duration": 1, "layers": [{"wave": "sine", "freq": "high"}]})",
         "layers[0].freq: expected a number"},
        {R"({"duration": 1, "layers": [{"wave": "sine", "freq": 9, "gain": 1.5}]})",
         "layers[0].gain: expected"},
        {R"({"duration": 1, "layers": [{"wave": "sine", "freq": 9, "sustain": -1}]})", "layers[0].sustain"},
        {R"({"duration": 1, "layers": [{"wave": "sine", "freq": 9, "attack": 2}]})", "layers[0].attack"},
        {R"({"duration": 1, "layers": [{"wave": "sine", "freq": 9, "start": 1}]})",
         "layers[0].start: the layer starts after the clip ends"},
        {R"({"duration": 1, "layers": [{"wave": "sine", "freq": 9, "sweep": "log"}]})", "layers[0].sweep"},
        {R"({"duration": 1, "layers": [{"wave": "sine", "freq": 9},
            {"wave": "sine", "freq": 9, "volume": 1}]})",
         "sound 'bad': layers[1].volume: unknown field"},
        {R"({"duration": 1, "lowpass": 0, "layers": [{"wave": "sine", "freq": 9}]})", "lowpass: expected"},
        {R"({"duration": 1, "reverb": 1, "layers": [{"wave": "sine", "freq": 9}]})", "reverb: unknown field"},
    };
    for (const Case& c : cases) {
        try {
            (void)SoundRecipe::Parse(c.json, "bad");
            // Reached when Parse returns without throwing. It records the failure and lets the
            // loop go on to the remaining cases.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos)
                << "got: " << e.what() << "\nwanted: " << c.error;
        }
    }
}

TEST(SoundRecipeTest, EveryShippedSoundRecipeSynthesisesAudibleClickFreeAudio) {
    int count = 0;
    for (const auto& [name, text] : testing_support::ShippedRecipes("sound")) {
        ++count;
        SoundRecipe recipe;
        ASSERT_NO_THROW(recipe = SoundRecipe::Parse(text, name)) << name;
        const AudioClip clip = engine::Synthesize(recipe);
        // Must stop the test here, because back() below is undefined on an empty clip.
        ASSERT_FALSE(clip.samples.empty()) << name;
        EXPECT_EQ(clip.name, name);
        EXPECT_GT(Peak(clip), 4000) << name << " is nearly silent";
        EXPECT_LT(std::abs(int(clip.samples.back())), 300) << name << " ends with a click";
        EXPECT_LT(clip.length(), 3.0f) << name;
    }
    // With no recipes found, the loop above would check nothing and pass; this makes that a
    // failure.
    EXPECT_GE(count, 10);
}
