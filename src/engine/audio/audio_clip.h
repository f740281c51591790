// SPDX-License-Identifier: MIT
// A sound clip: mono 16-bit samples, synthesised from a recipe at load.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<int16_t> samples; // mono
    /// Length in seconds.
    float length() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.0f; }
};

} // namespace engine
