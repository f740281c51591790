// SPDX-License-Identifier: MIT
// PNG files to and from engine images (screen captures, icons, tests that read a capture back).
#pragma once

#include <cstdint>
#include <string>

#include "engine/render/image.h"

namespace engine {

class PngFile {
public:
    /// Reads a PNG as straight-alpha RGBA8; an empty image (and `error` set, when given) on failure.
    static Image Read(const std::string& path, std::string* error = nullptr);
    /// Writes `image` through a temporary file renamed into place, so a file that exists is complete.
    /// False (and `error` set, when given) on failure; nothing is left behind then.
    static bool Write(const Image& image, const std::string& path, std::string* error = nullptr);
    /// Writes an opaque picture of 32-bit pixels 0xAARRGGBB (as the software renderer keeps its frame),
    /// rows `pitch` bytes apart, the alpha ignored: the file Write makes of the same picture as RGBA with
    /// alpha 255, without a copy of it.
    static bool WriteOpaqueArgb(const uint32_t* pixels, int width, int height, int pitch, const std::string& path,
                                std::string* error = nullptr);
};

} // namespace engine
