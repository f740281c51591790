// SPDX-License-Identifier: MIT
// Depends on SDL2_image for reading and on zlib for writing: screen captures are big and written while
// the game waits, so they are deflated at the fastest level, in parts on several threads; the pixels are
// the same, the file only a little larger.
#include "engine/video/png_file.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <system_error>
#include <thread>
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

void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

/// One PNG chunk: length, type, data, and the CRC of type and data.
void PutChunk(std::vector<uint8_t>& out, const char (&type)[5], const uint8_t* data, size_t size) {
    PutBe32(out, uint32_t(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    PutBe32(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

/// Puts row y of a picture into a scanline's pixels: RGB, or RGBA when the picture keeps its alpha.
using RowSource = std::function<void(int y, uint8_t* pixels)>;

/// Rows [y0, y1) as PNG scanlines (filter byte 0, then the pixels), deflated raw at the fastest level. All
/// but the last part end on a byte boundary with the stream left open, so the parts of a picture join
/// into one deflate stream; `adler` receives the parts' own checksum.
bool DeflateRows(const RowSource& source, size_t lineSize, int y0, int y1, bool last, std::vector<uint8_t>& out,
                 uLong& adler) {
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    std::vector<uint8_t> line(lineSize);
    std::vector<uint8_t> buffer(1 << 16);
    adler = adler32(0, nullptr, 0);
    bool ok = true;
    for (int y = y0; y < y1 && ok; ++y) {
        line[0] = 0; // no filter: flat art deflates well as it is, and it costs nothing
        source(y, &line[1]);
        adler = adler32(adler, line.data(), uInt(line.size()));
        z.next_in = line.data();
        z.avail_in = uInt(line.size());
        const int flush = y + 1 < y1 ? Z_NO_FLUSH : (last ? Z_FINISH : Z_SYNC_FLUSH);
        do {
            z.next_out = buffer.data();
            z.avail_out = uInt(buffer.size());
            const int result = deflate(&z, flush);
            if (result == Z_STREAM_ERROR) {
                ok = false;
                break;
            }
            out.insert(out.end(), buffer.data(), buffer.data() + (buffer.size() - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return ok;
}

bool WriteRows(int width, int height, bool alpha, const RowSource& source, const std::string& path,
               std::string* error);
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
    // An opaque frame is stored without its alpha channel: it reads back as the same RGBA pixels.
    const bool alpha = !IsOpaque(image);
    const size_t width = size_t(image.width());
    const uint8_t* bytes = image.bytes().data();
    return WriteRows(image.width(), image.height(), alpha, [&](int y, uint8_t* line) {
        const uint8_t* px = bytes + size_t(y) * width * 4;
        if (alpha) {
            std::memcpy(line, px, width * 4);
        } else {
            for (size_t x = 0; x < width; ++x)
                std::memcpy(line + x * 3, px + x * 4, 3);
        }
    }, path, error);
}

bool PngFile::WriteOpaqueArgb(const uint32_t* pixels, int width, int height, int pitch, const std::string& path,
                              std::string* error) {
    if (width <= 0 || height <= 0 || !pixels) {
        SetError(error, "empty image");
        return false;
    }
    const auto* base = reinterpret_cast<const uint8_t*>(pixels);
    return WriteRows(width, height, false, [&](int y, uint8_t* line) {
        const auto* row = reinterpret_cast<const uint32_t*>(base + size_t(y) * size_t(pitch));
        for (size_t x = 0; x < size_t(width); ++x) {
            const uint32_t p = row[x];
            line[x * 3] = uint8_t(p >> 16);
            line[x * 3 + 1] = uint8_t(p >> 8);
            line[x * 3 + 2] = uint8_t(p);
        }
    }, path, error);
}

namespace {

/// Why a picture may not go to `path`, or "": only a regular file (followed through links) is replaced,
/// never a device, a pipe or a folder, which the rename would turn into a plain file.
std::string RefusedTarget(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT ? "" : "cannot look at '" + path + "': " + std::strerror(errno);
    if (S_ISREG(st.st_mode))
        return "";
    return "'" + path + "' is " + (S_ISDIR(st.st_mode) ? "a folder" : "not a regular file") + "; it is left alone";
}

/// Creates the temporary file beside `path`, never opening whatever else may stand at its name.
int CreateTemp(const std::string& temp, std::string* error) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        struct stat st {};
        // A leftover of an earlier write that was cut off goes; anything else there stays.
        if (errno != EEXIST || ::lstat(temp.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::unlink(temp.c_str()) != 0)
            break;
    }
    SetError(error, "cannot create '" + temp + "': " + std::strerror(errno));
    return -1;
}

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

bool WriteRows(int width, int height, bool alpha, const RowSource& source, const std::string& path,
               std::string* error) {
    if (const std::string why = RefusedTarget(path); !why.empty()) {
        SetError(error, why);
        return false;
    }
    const size_t lineSize = 1 + size_t(width) * (alpha ? 4 : 3);
    // The rows are deflated in parts side by side and the parts joined into one stream: a full screen
    // otherwise keeps one core busy for tens of milliseconds while the game waits.
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const int parts = int(std::clamp(size_t(height / 256), size_t(1), std::min(cores, size_t(8))));
    std::vector<std::vector<uint8_t>> streams(static_cast<size_t>(parts));
    std::vector<uLong> adlers(static_cast<size_t>(parts));
    std::vector<char> done(size_t(parts), 0);
    auto part = [&](int k) {
        try {
            done[size_t(k)] = DeflateRows(source, lineSize, height * k / parts, height * (k + 1) / parts,
                                          k + 1 == parts, streams[size_t(k)], adlers[size_t(k)]);
        } catch (const std::bad_alloc&) {
            done[size_t(k)] = 0;
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(size_t(parts));
    for (int k = 1; k < parts; ++k) {
        try {
            helpers.emplace_back(part, k);
        } catch (const std::system_error&) {
            part(k); // no thread to be had: deflate it here
        }
    }
    part(0);
    for (std::thread& t : helpers)
        t.join();
    if (std::count(done.begin(), done.end(), 0) != 0) {
        SetError(error, "cannot compress the picture");
        return false;
    }

    std::vector<uint8_t> zlib = {0x78, 0x01}; // deflate, 32 KiB window, fastest level
    uLong adler = adlers[0];
    for (int k = 0; k < parts; ++k) {
        zlib.insert(zlib.end(), streams[size_t(k)].begin(), streams[size_t(k)].end());
        if (k > 0) {
            const int rows = height * (k + 1) / parts - height * k / parts;
            adler = adler32_combine(adler, adlers[size_t(k)], z_off_t(size_t(rows) * lineSize));
        }
    }
    PutBe32(zlib, uint32_t(adler));

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    PutBe32(header, uint32_t(width));
    PutBe32(header, uint32_t(height));
    header.insert(header.end(), {8, uint8_t(alpha ? 6 : 2), 0, 0, 0}); // 8 bits, RGBA or RGB, no interlace
    PutChunk(file, "IHDR", header.data(), header.size());
    PutChunk(file, "IDAT", zlib.data(), zlib.size());
    PutChunk(file, "IEND", nullptr, 0);

    const std::string temp = path + ".tmp";
    const int out = CreateTemp(temp, error);
    if (out < 0)
        return false;
    bool saved = WriteAll(out, file);
    std::string why = saved ? "" : std::string("cannot write: ") + std::strerror(errno);
    // A full disk often shows only when the file is closed.
    if (::close(out) != 0 && saved) {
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

} // namespace

} // namespace engine
