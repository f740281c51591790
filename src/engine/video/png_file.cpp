// SPDX-License-Identifier: MIT
// Depends on SDL2_image for the PNG codec.
#include "engine/video/png_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {
void SetError(std::string* error, const std::string& text) {
    if (error)
        *error = text;
}
} // namespace

Image PngFile::Read(const std::string& path, std::string* error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        SetError(error, IMG_GetError());
        return {};
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        SetError(error, SDL_GetError());
        return {};
    }
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.bytes().data() + size_t(y) * size_t(rgba->w) * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                    size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

bool PngFile::Write(const Image& image, const std::string& path, std::string* error) {
    if (image.empty()) {
        SetError(error, "empty image");
        return false;
    }
    // SDL only reads the pixels: the const_cast never leads to a write.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.bytes().data()), image.width(),
                                           image.height(), 32, image.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        SetError(error, SDL_GetError());
        return false;
    }
    const std::string temp = path + ".tmp";
    const bool saved = IMG_SavePNG(surface, temp.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!saved) {
        SetError(error, IMG_GetError());
        std::remove(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        SetError(error, std::string("cannot move it into place: ") + std::strerror(errno));
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

} // namespace engine
