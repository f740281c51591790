// SPDX-License-Identifier: MIT
// Fuzz target: the art cache's file reader takes any bytes without crashing. Each input is read as it
// is, and again sealed with the checksum its bytes need, so damage reaches the row decoder too (a random
// change almost never keeps a checksum). The key is the one the input's header names. A picture read
// back is one a cache file can hold, and written again it reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/resources/raster_cache.h"

namespace {

uint64_t HeaderKey(const std::vector<unsigned char>& file) {
    uint64_t key = 0;
    if (file.size() >= 24)
        for (int i = 7; i >= 0; --i) key = key << 8 | file[16 + size_t(i)];
    return key;
}

void Check(const std::vector<unsigned char>& file) {
    const uint64_t key = HeaderKey(file);
    const auto image = engine::RasterCache::FromFileBytes(file, key);
    if (!image) return;
    if (image->width() < 1 || image->height() < 1 || image->width() > 8192 || image->height() > 8192) std::abort();
    if (image->bytes().size() != size_t(image->width()) * size_t(image->height()) * 4) std::abort();
    // Under another key the same bytes are a stale entry.
    if (engine::RasterCache::FromFileBytes(file, key ^ 1)) std::abort();
    const auto again = engine::RasterCache::FromFileBytes(engine::RasterCache::FileBytes(key, *image), key);
    if (!again || again->width() != image->width() || again->bytes() != image->bytes()) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<unsigned char> file(data, data + size);
    Check(file);
    engine::RasterCache::Seal(file);
    Check(file);
    return 0;
}
