// SPDX-License-Identifier: MIT
// Depends on SDL2_image for reading and on libpng for writing: screen captures are written with a fast
// encoder setting (they are big and written while the game waits), which keeps the pixels and only
// makes the file a little larger.
#include "engine/video/png_file.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace engine {

namespace {
void SetError(std::string* error, const std::string& text) {
    if (error)
        *error = text;
}

bool IsOpaque(const Image& image) {
    const auto& bytes = image.bytes();
    for (size_t i = 3; i < bytes.size(); i += 4)
        if (bytes[i] != 255)
            return false;
    return true;
}

void OnPngError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message ? message : "libpng error";
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

/// Writes the PNG stream to `file`. libpng reports errors by a long jump back here, so this function
/// holds nothing that needs a destructor; `why` receives the message.
bool Encode(std::FILE* file, int width, int height, bool opaque, const uint8_t* const* rows, std::string& why) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &why, OnPngError, OnPngWarning);
    if (!png) {
        why = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        if (why.empty())
            why = "out of memory";
        return false;
    }
    png_init_io(png, file);
    // An opaque frame is stored without its alpha channel: it reads back as the same RGBA pixels.
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The fastest setting that still compresses: flat art and gradients deflate well unfiltered.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    if (opaque)
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_write_image(png, const_cast<png_bytepp>(rows)); // libpng only reads the rows
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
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
    const std::string temp = path + ".tmp";
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) {
        SetError(error, "cannot create '" + temp + "': " + std::strerror(errno));
        return false;
    }
    std::vector<const uint8_t*> rows(size_t(image.height()));
    for (size_t y = 0; y < rows.size(); ++y)
        rows[y] = image.bytes().data() + y * size_t(image.width()) * 4;
    const bool opaque = IsOpaque(image);
    std::string why;
    bool saved = Encode(file, image.width(), image.height(), opaque, rows.data(), why);
    // A full disk often shows only when the buffers are flushed.
    if (std::fclose(file) != 0 && saved) {
        saved = false;
        why = std::string("cannot finish writing: ") + std::strerror(errno);
    }
    if (!saved) {
        SetError(error, why);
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
