// SPDX-License-Identifier: MIT
// A list of clips of which one, drawn at random, is played through the sound pool.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"

namespace game {

struct SFXHandler {
    std::vector<const engine::AudioClip*> m_listAudio; // editor-set

    /// One clip drawn with RandInt(0, count - 1): with two or more clips the last is never chosen.
    void PlaySFX() const;
    /// As PlaySFX, at a random volume from 0.05 to 0.3; the pitch is left alone.
    void PlaySFXRandomPitch() const;

private:
    const engine::AudioClip* Pick() const;
};

} // namespace game
