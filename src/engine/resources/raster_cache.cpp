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
// of everything before it.
constexpr char kMagic[8] = {'T', 'B', 'R', 'A', 'S', 'T', '1', '\n'};
constexpr int kMaxSide = 8192;

uint64_t Fnv(const void* data, size_t size, uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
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
    if (!in) return nullptr; // not made yet
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr size_t kHeader = sizeof kMagic + 4 + 4 + 8;
    auto damaged = [this] {
        ++stats_.damaged;
        return nullptr;
    };
    if (bytes.size() < kHeader + 8 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return damaged();
    const uint64_t w = GetLe(&bytes[8], 4), h = GetLe(&bytes[12], 4);
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide || GetLe(&bytes[16], 8) != key) return damaged();
    const size_t pixels = size_t(w * h * 4);
    if (bytes.size() != kHeader + pixels + 8) return damaged();
    if (Fnv(bytes.data(), kHeader + pixels) != GetLe(&bytes[kHeader + pixels], 8)) return damaged();
    auto image = std::make_shared<Image>(int(w), int(h));
    std::memcpy(image->bytes().data(), &bytes[kHeader], pixels);
    return image;
}

void RasterCache::Write(const std::string& path, uint64_t key, const Image& image) {
    if (writeFailed_) return; // a read-only or full disk: the cache only saves time, so stop trying
    std::error_code ec;
    if (!folderReady_) {
        std::filesystem::create_directories(folder_, ec);
        folderReady_ = !ec;
        if (ec) {
            writeFailed_ = true;
            return;
        }
    }
    std::vector<unsigned char> out(kMagic, kMagic + sizeof kMagic);
    PutU32(out, uint32_t(image.width()));
    PutU32(out, uint32_t(image.height()));
    PutU64(out, key);
    out.insert(out.end(), image.bytes().begin(), image.bytes().end());
    PutU64(out, Fnv(out.data(), out.size()));
    // Written aside and renamed into place, so a reader never sees half a file.
    const std::string temp = path + ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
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
