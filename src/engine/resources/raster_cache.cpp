// SPDX-License-Identifier: MIT
#include "engine/resources/raster_cache.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/resources/helper_threads.h"

namespace engine {

namespace {

// File layout: magic, width, height, key (little-endian 32/32/64 bits), the rows, then a checksum of the
// header followed by one of the rows as stored. Each row is a tag: kSameRow (as the row above), kRuns
// (runs of one pixel: a 16-bit count, then the RGBA bytes, until the row is full) or kRawRow (the RGBA
// bytes). Art is mostly flat colour and gradients of whole rows, so a big backdrop is a few kilobytes
// instead of megabytes, which are slow to write and to read back.
constexpr char kMagic[8] = {'T', 'B', 'R', 'A', 'S', 'T', '3', '\n'};
constexpr int kMaxSide = 8192;
constexpr size_t kHeader = sizeof kMagic + 4 + 4 + 8;
// Raw rows of the largest picture, each with its tag, and the checksum: no good file is longer.
constexpr size_t kMaxFileBytes = kHeader + size_t(kMaxSide) * (size_t(kMaxSide) * 4 + 1) + 8;
constexpr unsigned char kSameRow = 0, kRuns = 1, kRawRow = 2;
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
    // The size as 64 bits on every platform (size_t is 32 in the browser), so a file is the same everywhere.
    const uint64_t bytes = size;
    uint64_t h = Fnv(p + i, size - i, Fnv(&bytes, sizeof bytes));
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

/// Appends the rows of `image` in the file's row encoding.
void EncodeRows(const Image& image, std::vector<unsigned char>& out) {
    const size_t w = size_t(image.width()), rowBytes = w * 4;
    const unsigned char* pixels = image.bytes().data();
    std::vector<unsigned char> runs;
    for (size_t y = 0; y < size_t(image.height()); ++y) {
        const unsigned char* row = pixels + y * rowBytes;
        if (y > 0 && std::memcmp(row, row - rowBytes, rowBytes) == 0) {
            out.push_back(kSameRow);
            continue;
        }
        runs.clear();
        for (size_t x = 0; x < w;) {
            size_t end = x + 1;
            while (end < w && std::memcmp(row + 4 * end, row + 4 * x, 4) == 0) ++end;
            const size_t count = end - x; // at most kMaxSide, so 16 bits hold it
            runs.push_back(static_cast<unsigned char>(count));
            runs.push_back(static_cast<unsigned char>(count >> 8));
            runs.insert(runs.end(), row + 4 * x, row + 4 * x + 4);
            x = end;
        }
        if (runs.size() < rowBytes) {
            out.push_back(kRuns);
            out.insert(out.end(), runs.begin(), runs.end());
        } else {
            out.push_back(kRawRow);
            out.insert(out.end(), row, row + rowBytes);
        }
    }
}

/// Fills `image` from `size` bytes of rows; false unless they make exactly its rows.
bool DecodeRows(const unsigned char* p, size_t size, Image& image) {
    const size_t w = size_t(image.width()), rowBytes = w * 4;
    unsigned char* pixels = image.bytes().data();
    const unsigned char* end = p + size;
    for (size_t y = 0; y < size_t(image.height()); ++y) {
        unsigned char* row = pixels + y * rowBytes;
        if (p == end)
            return false;
        const unsigned char tag = *p++;
        if (tag == kSameRow) {
            if (y == 0)
                return false;
            std::memcpy(row, row - rowBytes, rowBytes);
        } else if (tag == kRawRow) {
            if (size_t(end - p) < rowBytes)
                return false;
            std::memcpy(row, p, rowBytes);
            p += rowBytes;
        } else if (tag == kRuns) {
            for (size_t x = 0; x < w;) {
                if (end - p < 6)
                    return false;
                const size_t count = size_t(p[0]) | size_t(p[1]) << 8;
                if (count == 0 || count > w - x)
                    return false;
                for (size_t i = 0; i < count; ++i) std::memcpy(row + 4 * (x + i), p + 2, 4);
                x += count;
                p += 6;
            }
        } else {
            return false;
        }
    }
    return p == end;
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

/// Pictures prepared on helper threads. A job's fields other than the result belong to the caller until
/// the threads start; its result belongs to its worker until `done`, then to the Get that takes it.
struct RasterCache::Prefetching {
    struct Job {
        Wanted wanted;
        uint64_t key = 0;
        std::string path; // empty without a folder
        std::shared_ptr<const Image> image;
        ReadResult read = ReadResult::MISSING;
        std::exception_ptr failure; // what `make` threw
        std::vector<unsigned char> file; // what is to be written for a picture made, encoded here too
        bool done = false;
    };
    std::vector<std::unique_ptr<Job>> jobs;
    std::map<std::pair<std::string, uint64_t>, Job*> waiting; // not taken by a Get yet
    std::atomic<size_t> next{0};
    size_t end = 0;
    std::mutex mutex;
    std::condition_variable finished;
    std::vector<std::thread> workers;

    void Work() {
        for (size_t i = next++; i < end; i = next++) {
            Job& job = *jobs[i];
            std::shared_ptr<const Image> image;
            ReadResult read = ReadResult::MISSING;
            std::exception_ptr failure;
            std::vector<unsigned char> file;
            try {
                if (!job.path.empty())
                    image = ReadFile(job.path, job.key, read);
                if (!image) {
                    image = std::make_shared<const Image>(job.wanted.make());
                    if (!job.path.empty())
                        file = FileBytes(job.key, *image);
                }
            } catch (...) {
                image.reset();
                failure = std::current_exception(); // the Get that takes it throws it, as its own call would
            }
            const std::lock_guard<std::mutex> lock(mutex);
            job.image = std::move(image);
            job.file = std::move(file);
            job.read = read;
            job.failure = failure;
            job.done = true;
            finished.notify_all();
        }
    }
    /// Waits for the job of (name, key), if there is one, and hands it over.
    Job* Take(const std::pair<std::string, uint64_t>& id) {
        return TakeWhenDone(waiting, id, mutex, finished);
    }
    /// Waits for the threads; `drop` leaves what they have not started undone (only when nothing will ask).
    void Join(bool drop) {
        if (drop)
            next = end;
        for (std::thread& t : workers)
            t.join();
        workers.clear();
    }
};

/// Files written in the order the Gets asked for them, by one thread started at the first. Its fields
/// are shared under `mutex`; the folder's state belongs to the thread.
struct RasterCache::Writer {
    struct File {
        std::string path;
        std::vector<unsigned char> data; // empty: encode `image` under `key` first
        uint64_t key = 0;
        std::shared_ptr<const Image> image;
    };
    std::string folder;
    std::mutex mutex;
    std::condition_variable wake, drained;
    std::deque<File> queue;
    bool busy = false, stop = false;
    bool folderReady = false, failed = false; // the thread's own
    std::thread thread;

    explicit Writer(std::string dir) : folder(std::move(dir)) {}
    ~Writer() {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        wake.notify_all();
        if (thread.joinable())
            thread.join();
    }

    void Add(File file) {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            queue.push_back(std::move(file));
        }
        wake.notify_all();
        if (!thread.joinable()) {
            try {
                thread = std::thread([this] { Run(true); });
            } catch (const std::system_error&) {
                Run(false); // no thread to be had: write here and now
            }
        }
    }
    void Flush() {
        std::unique_lock<std::mutex> lock(mutex);
        drained.wait(lock, [this] { return queue.empty() && !busy; });
    }

    /// Writes what is queued: on the writer's `own` thread until told to stop with nothing left, else until
    /// the queue is empty.
    void Run(bool own) {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            if (own)
                wake.wait(lock, [this] { return stop || !queue.empty(); });
            if (queue.empty()) {
                drained.notify_all();
                return;
            }
            File file = std::move(queue.front());
            queue.pop_front();
            busy = true;
            lock.unlock();
            if (!failed) {
                if (file.data.empty())
                    file.data = FileBytes(file.key, *file.image);
                WriteFile(file.path, file.data);
            }
            file = {};
            lock.lock();
            busy = false;
            if (queue.empty())
                drained.notify_all();
        }
    }

    void WriteFile(const std::string& path, const std::vector<unsigned char>& data) {
        // A read-only or full disk: the cache only saves time, so it stops trying.
        std::error_code ec;
        if (!folderReady) {
            std::filesystem::create_directories(folder, ec);
            folderReady = !ec;
            if (ec) {
                failed = true;
                return;
            }
        }
        // Written aside and renamed into place, so a reader never sees half a file.
        const std::string temp = path + ".tmp";
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
            out.close();
            if (!out) {
                std::filesystem::remove(temp, ec);
                failed = true;
                return;
            }
        }
        std::filesystem::rename(temp, path, ec);
        if (ec) {
            std::filesystem::remove(temp, ec);
            failed = true;
        }
    }
};

RasterCache::RasterCache(std::string folder) : folder_(std::move(folder)) {}

RasterCache::~RasterCache() {
    if (prefetching_)
        prefetching_->Join(true);
    writer_.reset(); // writes what is queued first
}

void RasterCache::Flush() {
    if (writer_)
        writer_->Flush();
}

void RasterCache::Write(std::string path, std::vector<unsigned char> data, uint64_t key,
                        std::shared_ptr<const Image> image) {
    if (!writer_)
        writer_ = std::make_unique<Writer>(folder_);
    writer_->Add({std::move(path), std::move(data), key, std::move(image)});
}

void RasterCache::Prefetch(std::vector<Wanted> wanted) {
    if (!prefetching_)
        prefetching_ = std::make_unique<Prefetching>();
    Prefetching& p = *prefetching_;
    // A second batch waits for the first one's threads: simpler than sharing them, and rare.
    p.Join(false);
    const size_t first = p.jobs.size();
    for (Wanted& w : wanted) {
        const uint64_t key = KeyOf(w.recipeText, w.scale);
        std::pair<std::string, uint64_t> id{w.name, key};
        if (memory_.count(id) || p.waiting.count(id))
            continue;
        auto job = std::make_unique<Prefetching::Job>();
        job->path = PathOf(w.name, w.recipeText, w.scale);
        job->key = key;
        job->wanted = std::move(w);
        p.waiting[id] = job.get();
        p.jobs.push_back(std::move(job));
    }
    p.next = first;
    p.end = p.jobs.size();
    StartHelpers(p.workers, p.end - first, [&p] { p.Work(); });
}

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
    if (Prefetching::Job* job = prefetching_ ? prefetching_->Take({name, key}) : nullptr) {
        // Counted and written as if it were being got now.
        if (job->read == ReadResult::DAMAGED)
            ++stats_.damaged;
        if (job->failure)
            std::rethrow_exception(job->failure);
        image = std::move(job->image);
        if (job->read == ReadResult::OK) {
            ++stats_.fromDisk;
        } else {
            ++stats_.made;
            if (!path.empty()) Write(path, std::move(job->file), key, image);
        }
        memory_[{name, key}] = image;
        return image;
    }
    if (!path.empty()) image = Read(path, key);
    if (image) {
        ++stats_.fromDisk;
    } else {
        image = std::make_shared<const Image>(make());
        ++stats_.made;
        if (!path.empty()) Write(path, {}, key, image);
    }
    memory_[{name, key}] = image;
    return image;
}

std::shared_ptr<const Image> RasterCache::ReadFile(const std::string& path, uint64_t key, ReadResult& result) {
    result = ReadResult::MISSING;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr; // not made yet
    result = ReadResult::DAMAGED;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0);
    // Only a size a good file can have is read at all.
    if (!in || size < std::streamoff(kHeader + 8) || size > std::streamoff(kMaxFileBytes))
        return nullptr;
    std::vector<unsigned char> file(size_t(size), 0);
    in.read(reinterpret_cast<char*>(file.data()), std::streamsize(size));
    if (in.gcount() != size)
        return nullptr;
    auto image = FromFileBytes(file, key);
    if (image)
        result = ReadResult::OK;
    return image;
}

std::shared_ptr<const Image> RasterCache::FromFileBytes(const std::vector<unsigned char>& file, uint64_t key) {
    if (file.size() < kHeader + 8 || file.size() > kMaxFileBytes || std::memcmp(file.data(), kMagic, sizeof kMagic) != 0)
        return nullptr;
    const unsigned char* head = file.data();
    const uint64_t w = GetLe(&head[8], 4), h = GetLe(&head[12], 4);
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide || GetLe(&head[16], 8) != key)
        return nullptr;
    const size_t rows = file.size() - kHeader - 8;
    if (Checksum(head + kHeader, rows, Checksum(head, kHeader, 0)) != GetLe(head + kHeader + rows, 8))
        return nullptr;
    auto image = std::make_shared<Image>(int(w), int(h));
    if (!DecodeRows(head + kHeader, rows, *image))
        return nullptr;
    return image;
}

void RasterCache::Seal(std::vector<unsigned char>& file) {
    if (file.size() < kHeader + 8)
        return;
    const size_t rows = file.size() - kHeader - 8;
    const uint64_t sum = Checksum(file.data() + kHeader, rows, Checksum(file.data(), kHeader, 0));
    for (size_t i = 0; i < 8; ++i) file[kHeader + rows + i] = static_cast<unsigned char>(sum >> (8 * i));
}

std::shared_ptr<const Image> RasterCache::Read(const std::string& path, uint64_t key) {
    ReadResult result = ReadResult::MISSING;
    auto image = ReadFile(path, key, result);
    if (result == ReadResult::DAMAGED)
        ++stats_.damaged;
    return image;
}

std::vector<unsigned char> RasterCache::FileBytes(uint64_t key, const Image& image) {
    std::vector<unsigned char> data(kMagic, kMagic + sizeof kMagic);
    PutU32(data, uint32_t(image.width()));
    PutU32(data, uint32_t(image.height()));
    PutU64(data, key);
    EncodeRows(image, data);
    PutU64(data, Checksum(data.data() + kHeader, data.size() - kHeader, Checksum(data.data(), kHeader, 0)));
    return data;
}

} // namespace engine
