// SPDX-License-Identifier: MIT
#include "engine/resources/raster_cache.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace engine {

namespace {

// File layout: magic, width, height, key (little-endian 32/32/64 bits), the RGBA bytes, then a checksum
// of the header followed by one of the pixels.
constexpr char kMagic[8] = {'T', 'B', 'R', 'A', 'S', 'T', '2', '\n'};
constexpr int kMaxSide = 8192;
constexpr size_t kHeader = sizeof kMagic + 4 + 4 + 8;
constexpr uint64_t kPrime = 1099511628211ull;

uint64_t Fnv(const void* data, size_t size, uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= kPrime;
    }
    return h;
}

/// A checksum that keeps up with the disk: four independent multiply lanes over 64-bit words (a byte at
/// a time would cost more than reading a big backdrop). A changed word always changes its lane.
uint64_t Checksum(const unsigned char* p, size_t size, uint64_t seed) {
    uint64_t lane[4] = {seed, seed ^ 0x9e3779b97f4a7c15ull, seed ^ 0xc2b2ae3d27d4eb4full, seed ^ 0x165667b19e3779f9ull};
    size_t i = 0;
    for (; i + 32 <= size; i += 32)
        for (size_t k = 0; k < 4; ++k) {
            uint64_t word;
            std::memcpy(&word, p + i + 8 * k, 8);
            lane[k] = (lane[k] ^ word) * kPrime;
        }
    uint64_t h = Fnv(p + i, size - i, Fnv(&size, sizeof size));
    for (uint64_t l : lane)
        h = (h ^ l) * kPrime;
    return h;
}

void PutU32(std::vector<unsigned char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void PutU64(std::vector<unsigned char>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
uint64_t GetLe(const unsigned char* p, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

/// Letters, digits, '-' and '_' of a sprite name, so the file stays inside the cache folder.
std::string SafeName(const std::string& name) {
    std::string out;
    for (char c : name)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
            out += c;
    return out.substr(0, 64);
}

} // namespace

RasterCache::RasterCache(std::string folder) : folder_(std::move(folder)) {}

uint64_t RasterCache::KeyOf(const std::string& recipeText, float scale) {
    uint64_t h = Fnv(recipeText.data(), recipeText.size());
    return Fnv(&scale, sizeof scale, h);
}

std::string RasterCache::PathOf(const std::string& name, const std::string& recipeText, float scale) const {
    if (folder_.empty()) return "";
    static const char* hex = "0123456789abcdef";
    std::string key(16, '0');
    uint64_t k = KeyOf(recipeText, scale);
    for (int i = 15; i >= 0; --i, k >>= 4) key[size_t(i)] = hex[k & 15];
    return folder_ + "/" + SafeName(name) + "-" + key + ".raster";
}

std::shared_ptr<const Image> RasterCache::Get(const std::string& name, const std::string& recipeText, float scale,
                                              const std::function<Image()>& make) {
    const uint64_t key = KeyOf(recipeText, scale);
    auto slot = memory_.find({name, key});
    if (slot != memory_.end()) {
        ++stats_.fromMemory;
        return slot->second;
    }
    const std::string path = PathOf(name, recipeText, scale);
    std::shared_ptr<const Image> image;
    if (!path.empty()) image = Read(path, key);
    if (image) {
        ++stats_.fromDisk;
    } else {
        image = std::make_shared<const Image>(make());
        ++stats_.made;
        if (!path.empty()) Write(path, key, *image);
    }
    memory_[{name, key}] = image;
    return image;
}

std::shared_ptr<const Image> RasterCache::Read(const std::string& path, uint64_t key) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr; // not made yet
    auto damaged = [this] {
        ++stats_.damaged;
        return nullptr;
    };
    unsigned char head[kHeader];
    in.read(reinterpret_cast<char*>(head), std::streamsize(kHeader));
    if (size_t(in.gcount()) != kHeader || std::memcmp(head, kMagic, sizeof kMagic) != 0)
        return damaged();
    const uint64_t w = GetLe(&head[8], 4), h = GetLe(&head[12], 4);
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide || GetLe(&head[16], 8) != key)
        return damaged();
    // Read straight into the picture: a backdrop is megabytes, worth no extra copy.
    auto image = std::make_shared<Image>(int(w), int(h));
    const size_t pixels = size_t(w * h * 4);
    in.read(reinterpret_cast<char*>(image->bytes().data()), std::streamsize(pixels));
    if (size_t(in.gcount()) != pixels)
        return damaged();
    unsigned char tail[9]; // one byte more than the checksum, to notice a file that goes on
    in.read(reinterpret_cast<char*>(tail), sizeof tail);
    if (in.gcount() != 8)
        return damaged();
    if (Checksum(image->bytes().data(), pixels, Checksum(head, kHeader, 0)) != GetLe(tail, 8))
        return damaged();
    return image;
}

void RasterCache::Write(const std::string& path, uint64_t key, const Image& image) {
    if (writeFailed_)
        return; // a read-only or full disk: the cache only saves time, so stop trying
    std::error_code ec;
    if (!folderReady_) {
        std::filesystem::create_directories(folder_, ec);
        folderReady_ = !ec;
        if (ec) {
            writeFailed_ = true;
            return;
        }
    }
    std::vector<unsigned char> head(kMagic, kMagic + sizeof kMagic);
    PutU32(head, uint32_t(image.width()));
    PutU32(head, uint32_t(image.height()));
    PutU64(head, key);
    std::vector<unsigned char> tail;
    PutU64(tail, Checksum(image.bytes().data(), image.bytes().size(), Checksum(head.data(), head.size(), 0)));
    // Written aside and renamed into place, so a reader never sees half a file.
    const std::string temp = path + ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(head.data()), std::streamsize(head.size()));
        file.write(reinterpret_cast<const char*>(image.bytes().data()), std::streamsize(image.bytes().size()));
        file.write(reinterpret_cast<const char*>(tail.data()), std::streamsize(tail.size()));
        file.close();
        if (!file) {
            std::filesystem::remove(temp, ec);
            writeFailed_ = true;
            return;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        writeFailed_ = true;
    }
}

} // namespace engine
