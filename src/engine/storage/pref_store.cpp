// SPDX-License-Identifier: MIT
// PrefStore: the typed values, their file format, the crash-safe save and the forgiving load.
#include "engine/storage/pref_store.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/storage/file_ops.h"
#include "engine/core/logger.h"

namespace engine {
namespace {

using json = nlohmann::json;
using Value = PrefStore::Value;
using Values = std::map<std::string, Value>;

constexpr int kVersion = 1;
// Far beyond any real header; stops a garbage file with no newline from being scanned as one.
constexpr size_t kMaxHeader = 64;
constexpr int kMaxSetAside = 1000;

constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

// CRC-32 as zlib computes it, so a file can be checked by hand with common tools.
uint32_t Crc32(std::string_view data) {
    static constexpr std::array<uint32_t, 256> kTable = MakeCrcTable();
    uint32_t c = 0xFFFFFFFFu;
    for (char b : data)
        c = kTable[(c ^ static_cast<unsigned char>(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. The JSON writer refuses the same.
bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte gives the length; each length has a smallest code point it may encode.
        static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0 || s.size() - i <= size_t(extra))
            return false;
        uint32_t cp = c & (0x3Fu >> extra);
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += size_t(extra) + 1;
    }
    return true;
}

// A string quoted as the JSON library writes it with ASCII only: the short escapes where there are ones,
// \u and four lowercase hex digits for the other control characters, DEL and everything beyond ASCII (a
// pair of surrogates above U+FFFF). Strings here are UTF-8 (Store and the loader let nothing else in); a
// bad lead byte throws, as the library's writer would.
void AppendQuoted(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    auto escape = [&out](uint32_t unit) {
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
    };
    out += '"';
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c < 0x7F) {
            if (c == '"' || c == '\\') out += '\\';
            out += char(c);
            ++i;
            continue;
        }
        switch (c) {
        case '\b': out += "\\b"; ++i; continue;
        case '\t': out += "\\t"; ++i; continue;
        case '\n': out += "\\n"; ++i; continue;
        case '\f': out += "\\f"; ++i; continue;
        case '\r': out += "\\r"; ++i; continue;
        default: break;
        }
        if (c < 0x80) { // the other control characters and DEL
            escape(c);
            ++i;
            continue;
        }
        const int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0 || s.size() - i <= size_t(extra)) throw std::runtime_error("a string is not valid UTF-8");
        uint32_t cp = c & (0x3Fu >> extra);
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
        if (cp <= 0xFFFF) {
            escape(cp);
        } else {
            escape(0xD7C0 + (cp >> 10));
            escape(0xDC00 + (cp & 0x3FF));
        }
        i += size_t(extra) + 1;
    }
    out += '"';
}

void AppendNumber(std::string& out, double d) {
    char text[64];
    char* end = nlohmann::detail::to_chars(text, text + sizeof text, d);
    out.append(text, size_t(end - text));
}

void AppendNumber(std::string& out, int i) {
    char text[16];
    const auto r = std::to_chars(text, text + sizeof text, i);
    out.append(text, size_t(r.ptr - text));
}

// The body as the JSON library writes it (an object of the sections "float", "int" and "string", each an
// object of its keys in order; one tab of indent per level; numbers in the shortest form that reads back
// to the same bits, by the library's own number writer), straight into `out`, which keeps its room from
// save to save: a save allocates nothing once its buffers have grown to the store's size.
void EncodeBody(const Values& values, std::string& out) {
    out.clear();
    out += "{\n";
    const char* const kSections[] = {"float", "int", "string"};
    for (int section = 0; section < 3; ++section) {
        out += "\t\"";
        out += kSections[section];
        out += "\": ";
        bool first = true;
        for (const auto& [key, value] : values) {
            if (int(value.index()) != (section == 0 ? 1 : section == 1 ? 0 : 2)) continue;
            out += first ? "{\n" : ",\n";
            first = false;
            out += "\t\t";
            AppendQuoted(out, key);
            out += ": ";
            if (const int* i = std::get_if<int>(&value)) {
                AppendNumber(out, *i);
            } else if (const float* f = std::get_if<float>(&value)) {
                // JSON has no NaN or infinity. A finite float widens to a double exactly, printed in the
                // shortest form that reads back to the same bits.
                if (std::isnan(*f))
                    out += "\"nan\"";
                else if (std::isinf(*f))
                    out += *f > 0 ? "\"inf\"" : "\"-inf\"";
                else
                    AppendNumber(out, double(*f));
            } else {
                AppendQuoted(out, std::get<std::string>(value));
            }
        }
        out += first ? "{}" : "\n\t}";
        out += section < 2 ? ",\n" : "\n";
    }
    out += "}\n";
}

// The whole file into `out`: the header line (magic, version, checksum and length of the body), then
// the body. `body` is room for the body.
void Encode(const Values& values, const std::string& magic, std::string& body, std::string& out) {
    EncodeBody(values, body);
    char header[kMaxHeader];
    int n = std::snprintf(header, sizeof header, "%s %d %08x %zu\n", magic.c_str(), kVersion,
                          unsigned(Crc32(body)), body.size());
    out.assign(header, size_t(n));
    out += body;
}

struct FileRead {
    enum Status { OK, MISSING, DAMAGED } status = MISSING;
    std::string reason; // why it is DAMAGED
    Values values;
};

FileRead Damaged(std::string reason) {
    return {FileRead::DAMAGED, std::move(reason), {}};
}

template <typename T> bool ParseNumber(std::string_view text, T& out, int base = 10) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, base);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Everything that can be wrong with the file is reported as DAMAGED with a reason; nothing here throws
// for bad input.
FileRead Decode(std::string_view data, const PrefStore::Format& format) {
    if (data.empty())
        return Damaged("the file is empty");
    size_t eol = data.substr(0, kMaxHeader).find('\n');
    if (eol == std::string_view::npos)
        return Damaged("it has no header line");
    std::string_view header = data.substr(0, eol), body = data.substr(eol + 1);

    std::string_view field[4];
    size_t count = 0, start = 0;
    for (size_t i = 0; i <= header.size(); ++i) {
        if (i < header.size() && header[i] != ' ')
            continue;
        if (count == 4)
            return Damaged("its header has too many fields");
        field[count++] = header.substr(start, i - start);
        start = i + 1;
    }
    if (count != 4 || field[0] != format.magic)
        return Damaged("it is not a " + format.kind + " file");
    int version = 0;
    uint32_t crc = 0;
    size_t length = 0;
    if (!ParseNumber(field[1], version))
        return Damaged("its format version is not a number");
    if (version != kVersion)
        return Damaged("it has format version " + std::to_string(version) + ", this build reads " +
                       std::to_string(kVersion));
    if (field[2].size() != 8 || !ParseNumber(field[2], crc, 16) || !ParseNumber(field[3], length))
        return Damaged("its header is malformed");
    if (body.size() != length)
        return Damaged("it holds " + std::to_string(body.size()) + " bytes where the header says " +
                       std::to_string(length));
    if (Crc32(body) != crc)
        return Damaged("its checksum does not match");

    json root = json::parse(body, nullptr, false);
    if (root.is_discarded() || !root.is_object())
        return Damaged("its body is not a JSON object");
    FileRead out{FileRead::OK, {}, {}};
    for (const auto& [section, entries] : root.items()) {
        if (!entries.is_object())
            return Damaged("section \"" + section + "\" is not an object");
        for (const auto& [key, v] : entries.items()) {
            Value value;
            if (section == "int") {
                if (v.is_number_unsigned() && v.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max()))
                    value = int(v.get<uint64_t>());
                else if (v.is_number_integer() && !v.is_number_unsigned() &&
                         v.get<int64_t>() >= std::numeric_limits<int>::min())
                    value = int(v.get<int64_t>());
                else
                    return Damaged("int \"" + key + "\" is not an int");
            } else if (section == "float") {
                if (v.is_number() && std::abs(v.get<double>()) <= std::numeric_limits<float>::max())
                    value = float(v.get<double>());
                else if (v == "nan")
                    value = std::numeric_limits<float>::quiet_NaN();
                else if (v == "inf")
                    value = std::numeric_limits<float>::infinity();
                else if (v == "-inf")
                    value = -std::numeric_limits<float>::infinity();
                else
                    return Damaged("float \"" + key + "\" is not a float");
            } else if (section == "string") {
                if (!v.is_string())
                    return Damaged("string \"" + key + "\" is not a string");
                value = v.get<std::string>();
            } else {
                return Damaged("it has an unknown section \"" + section + "\"");
            }
            if (!out.values.emplace(key, std::move(value)).second)
                return Damaged("key \"" + key + "\" appears twice");
        }
    }
    return out;
}

FileRead ReadPrefsFile(FileOps& ops, const std::string& path, const PrefStore::Format& format) {
    std::string data;
    if (ops.ReadFile(path, data) != 0) {
        // ENOTDIR: a file sits where the folder should be, so there is no prefs file; Save reports that.
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        return Damaged(std::string("it cannot be read: ") + std::strerror(errno));
    }
    return Decode(data, format);
}

} // namespace

PrefStore::PrefStore(Logger& log, std::string folder, std::string fileName, FileOps* ops, Format format)
    : log_(log), format_(std::move(format)), folder_(std::move(folder)), ops_(ops) {
    if (!ops_) {
        ownedOps_ = std::make_unique<FileOps>();
        ops_ = ownedOps_.get();
    }
    path_ = folder_.empty() || folder_.back() == '/' ? folder_ + fileName : folder_ + "/" + fileName;
    backupPath_ = path_ + ".bak";
    tempPath_ = path_ + ".tmp";
}

// The writer's side of the store: one snapshot waiting (a newer one takes its place), the one being
// written, and what the writes came to. Snapshots are copied in and out, so each buffer grows to the
// file's size once and keeps that room. Everything but `thread` and `news` is under `mutex`.
struct PrefStore::Writer {
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::thread thread;
    std::string pending, writing;
    uint64_t pendingTicket = 0; // 0: nothing waiting
    bool busy = false, stop = false;
    // The last finished write failed: the store is dirty again once the caller's thread hears of it.
    bool lastFailed = false;
    std::vector<std::string> failures; // log lines for the caller's thread
    std::atomic<bool> news{false};
};

PrefStore::~PrefStore() {
    if (!writer_) return;
    {
        std::lock_guard<std::mutex> lock(writer_->mutex);
        writer_->stop = true;
    }
    writer_->wake.notify_one();
    // The writer finishes what is queued before it stops, so a save asked for is never dropped.
    writer_->thread.join();
    Poll();
}

void PrefStore::StartWriter() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return; // no threads in this build: saves stay synchronous
#else
    if (folder_.empty() || writer_) return;
    writer_ = std::make_unique<Writer>();
    Writer& w = *writer_;
    try {
        w.thread = std::thread([this, &w] {
            std::unique_lock<std::mutex> lock(w.mutex);
            for (;;) {
                w.wake.wait(lock, [&w] { return w.pendingTicket != 0 || w.stop; });
                if (w.pendingTicket == 0) return; // stopped, with nothing left to write
                const uint64_t ticket = w.pendingTicket;
                w.pendingTicket = 0;
                w.writing.assign(w.pending); // each buffer keeps its own room: a copy allocates nothing
                w.busy = true;
                lock.unlock();
                std::string failure;
                const bool ok = WriteSnapshot(w.writing, failure);
                lock.lock();
                w.busy = false;
                w.lastFailed = !ok;
                if (!ok) {
                    w.failures.push_back(std::move(failure));
                    w.news.store(true, std::memory_order_release);
                }
                Finish(ticket, ok);
                w.idle.notify_all();
            }
        });
    } catch (const std::system_error&) {
        writer_.reset(); // no thread to be had: saves stay synchronous
    }
#endif
}

void PrefStore::Finish(uint64_t ticket, bool ok) {
    if (ok) durable_.store(ticket);
    done_.store(ticket);
}

void PrefStore::WaitIdle() const {
    if (!writer_) return;
    std::unique_lock<std::mutex> lock(writer_->mutex);
    writer_->idle.wait(lock, [this] { return writer_->pendingTicket == 0 && !writer_->busy; });
}

void PrefStore::Poll() {
    if (!writer_ || !writer_->news.load(std::memory_order_acquire)) return;
    std::vector<std::string> lines;
    bool failed = false;
    {
        std::lock_guard<std::mutex> lock(writer_->mutex);
        lines.swap(writer_->failures);
        failed = writer_->lastFailed;
        writer_->lastFailed = false;
        writer_->news.store(false, std::memory_order_relaxed);
    }
    for (const std::string& line : lines) log_.Write(LogLevel::ERROR, line);
    // Written again by the next save; a later write that succeeded already holds these values.
    if (failed) dirty_ = true;
}

bool PrefStore::Flush() {
    WaitIdle();
    Poll();
    return durable_.load() == issued_;
}

bool PrefStore::Written(uint64_t ticket) const { return ticket != 0 && ticket <= done_.load(); }

bool PrefStore::Durable(uint64_t ticket) const { return ticket != 0 && ticket <= durable_.load(); }

bool PrefStore::dirty() const { return dirty_ || durable_.load() != issued_; }

uint64_t PrefStore::SaveSoon() {
    if (!writer_) {
        const uint64_t before = issued_;
        Save();
        return issued_ != before ? issued_ : 0;
    }
    Writer& w = *writer_;
    Poll();
    std::unique_lock<std::mutex> lock(w.mutex);
    if (w.lastFailed) dirty_ = true; // a write that failed since the Poll
    if (!dirty_) {
        // What is queued or being written already holds these values.
        if (w.pendingTicket != 0 || w.busy) return issued_;
        // The writer is idle, so the disk state is ours to read: as in Save, nothing to write.
        if (mainIsGood_ && ops_->Exists(path_)) {
            Finish(++issued_, true);
            return issued_;
        }
    }
    lock.unlock();
    if (!EncodeForSave()) return 0;
    lock.lock();
    // A snapshot the writer has not started is replaced: it holds nothing this one does not.
    w.pending.assign(saveText_);
    w.pendingTicket = ++issued_;
    lock.unlock();
    w.wake.notify_one();
    dirty_ = false;
    return issued_;
}

void PrefStore::Load() {
    if (folder_.empty())
        return;
    WaitIdle();
    try {
        LoadFiles();
    } catch (const std::exception& e) {
        // Only memory exhaustion should get here; a half-read store must not be mistaken for the file.
        values_.clear();
        log_.Write(LogLevel::ERROR, format_.label + ": could not load " + path_ + ": " + e.what());
    }
}

void PrefStore::LoadFiles() {
    values_.clear();
    dirty_ = false;
    mainIsGood_ = true;
    FileRead main = ReadPrefsFile(*ops_, path_, format_);
    if (main.status == FileRead::OK) {
        values_ = std::move(main.values);
        return;
    }
    FileRead backup = ReadPrefsFile(*ops_, backupPath_, format_);
    if (main.status == FileRead::MISSING && backup.status == FileRead::MISSING)
        return; // first start

    std::string what = main.status == FileRead::MISSING ? path_ + " is missing"
                                                        : path_ + " is unreadable (" + main.reason + ")";
    // Whatever has the main name (a damaged file, a link to nothing) holds no good save, so it must
    // never be rotated into the backup's place.
    mainIsGood_ = false;
    const bool restore = backup.status == FileRead::OK;
    if (restore) {
        log_.Write(LogLevel::WARNING, format_.label + ": " + what + "; loaded the backup " + backupPath_);
        values_ = std::move(backup.values);
    } else {
        what += backup.status == FileRead::MISSING
                    ? " and there is no backup"
                    : ", and so is the backup " + backupPath_ + " (" + backup.reason + ")";
        log_.Write(LogLevel::WARNING, format_.label + ": " + what + "; starting with empty " + format_.kind);
    }
    // Damaged files are kept for a human to look at; only a later save's rename may take the main name.
    if (main.status == FileRead::DAMAGED)
        SetAside(path_);
    if (backup.status == FileRead::DAMAGED)
        SetAside(backupPath_);
    // Put the main file back from the backup now, so the next start reads it without falling back; a
    // failure is logged by the save and leaves the values loaded.
    if (restore) {
        dirty_ = true;
        Save();
    }
}

bool PrefStore::MainHoldsAGoodSave() {
    readBack_.clear();
    if (ops_->ReadFile(path_, readBack_) != 0) return false;
    // Byte for byte the file this store last put there, which was good: no need to parse it again.
    if (!lastSaved_.empty() && readBack_ == lastSaved_) return true;
    return Decode(readBack_, format_).status == FileRead::OK;
}

void PrefStore::SetAside(const std::string& file) {
    std::string why = "every name up to .damaged-" + std::to_string(kMaxSetAside) + " is taken";
    for (int n = 1; n <= kMaxSetAside; ++n) {
        std::string target = file + ".damaged-" + std::to_string(n);
        if (ops_->Exists(target))
            continue;
        if (ops_->Rename(file, target) == 0) {
            log_.Write(LogLevel::WARNING, format_.label + ": moved the unreadable " + file + " to " + target);
            return;
        }
        why = std::strerror(errno);
        break;
    }
    log_.Write(LogLevel::WARNING, format_.label + ": could not move the unreadable " + file + " aside: " + why);
    if (file == path_)
        mainIsGood_ = false;
}

bool PrefStore::FailSave(std::string& failure, const char* step, const std::string& file, int err,
                         bool removeTemp) {
    if (removeTemp)
        ops_->Unlink(tempPath_);
    failure = format_.label + ": could not save " + path_ + ": " + step + " " + file + " failed: " + std::strerror(err);
    return false;
}

bool PrefStore::WriteWhole(const std::string& path, const std::string& data, const char*& step, int& err) {
    int fd = ops_->Open(path);
    if (fd < 0) {
        step = "creating", err = errno;
        return false;
    }
    for (size_t done = 0; done < data.size();) {
        ssize_t n = ops_->Write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of zero bytes would loop for ever; treat it as the device giving up.
            step = "writing", err = n < 0 ? errno : EIO;
            ops_->Close(fd);
            return false;
        }
        done += size_t(n);
    }
    if (ops_->Fsync(fd) != 0) {
        step = "flushing", err = errno;
        ops_->Close(fd);
        return false;
    }
    // Some file systems report a full disk only when the file is closed.
    if (ops_->Close(fd) != 0) {
        step = "closing", err = errno;
        return false;
    }
    return true;
}

bool PrefStore::Save() {
    // Whatever the writer has queued goes first, and a failure of its counts as unsaved.
    WaitIdle();
    Poll();
    // Nothing changed since the file was last written whole: the game saves at every set-up, and a
    // phone's fsync can cost a frame.
    if (folder_.empty() || (!dirty_ && mainIsGood_ && ops_->Exists(path_))) {
        Finish(++issued_, true);
        return true;
    }
    if (!EncodeForSave()) return false;
    const uint64_t ticket = ++issued_;
    std::string failure;
    const bool ok = WriteSnapshot(saveText_, failure);
    Finish(ticket, ok);
    if (!ok) {
        log_.Write(LogLevel::ERROR, failure);
        return false;
    }
    dirty_ = false;
    return true;
}

bool PrefStore::EncodeForSave() {
    try {
        Encode(values_, format_.magic, bodyText_, saveText_);
    } catch (const std::exception& e) {
        log_.Write(LogLevel::ERROR, format_.label + ": could not save " + path_ + ": " + e.what());
        return false;
    }
    return true;
}

bool PrefStore::WriteSnapshot(std::string& data, std::string& failure) {
    if (ops_->MakeDirs(folder_) != 0)
        return FailSave(failure, "creating the folder", folder_, errno, false);

    const char* step = nullptr;
    int err = 0;
    if (!WriteWhole(tempPath_, data, step, err)) return FailSave(failure, step, tempPath_, err, true);

    // The old file gets a second name before the new one takes the first, so it is never without one.
    // Checked again on disk: the backup is the last good save, and only a good save may replace it.
    if (mainIsGood_ && ops_->Exists(path_) && MainHoldsAGoodSave()) {
        if (ops_->Unlink(backupPath_) != 0 && errno != ENOENT)
            return FailSave(failure, "removing the old backup", backupPath_, errno, true);
        if (ops_->Link(path_, backupPath_) != 0) {
            // Some file systems, and some phones' app folders, allow no hard links: copy instead.
            const int linkErr = errno;
            if (linkErr != EPERM && linkErr != EACCES && linkErr != EOPNOTSUPP && linkErr != ENOSYS &&
                linkErr != EXDEV && linkErr != EMLINK)
                return FailSave(failure, "backing up to", backupPath_, linkErr, true);
            std::string old;
            const std::string backupTemp = backupPath_ + ".tmp";
            if (ops_->ReadFile(path_, old) != 0) return FailSave(failure, "reading for the backup", path_, errno, true);
            if (!WriteWhole(backupTemp, old, step, err)) {
                ops_->Unlink(backupTemp);
                return FailSave(failure, step, backupTemp, err, true);
            }
            if (ops_->Rename(backupTemp, backupPath_) != 0) {
                err = errno;
                ops_->Unlink(backupTemp);
                return FailSave(failure, "backing up to", backupPath_, err, true);
            }
        }
    }
    if (ops_->Rename(tempPath_, path_) != 0)
        return FailSave(failure, "renaming into place", tempPath_, errno, true);
    mainIsGood_ = true;
    lastSaved_.swap(data);
    // The new file is in place and complete, but until the folder is flushed a power cut may bring the
    // old one back. Report that as a failure and stay dirty, so the caller saves again.
    if (ops_->FsyncDir(folder_) != 0)
        return FailSave(failure, "flushing the folder", folder_, errno, false);
    if (!ancestorsFlushed_) {
        // Whoever made the folder (the platform's pref path makes two levels of it) may have left its
        // names unflushed: once a session, every folder above it is flushed before a save says it is
        // safe. One that cannot be flushed at all is passed over; a flush that fails is a failed save.
        for (std::string up = folder_, above = ParentFolder(up); above != up; up = above, above = ParentFolder(up))
            if (ops_->FsyncDir(above) != 0 && !FlushNotPossible(errno))
                return FailSave(failure, "flushing the folders above", above, errno, false);
        ancestorsFlushed_ = true;
    }
    return true;
}

int PrefStore::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    const int* v = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
    return v ? *v : fallback;
}

float PrefStore::GetFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    const float* v = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string PrefStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    const std::string* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v ? *v : fallback;
}

bool PrefStore::Store(const std::string& key, Value value) {
    const std::string* text = std::get_if<std::string>(&value);
    if (!IsValidUtf8(key) || (text && !IsValidUtf8(*text))) {
        // Printing the bytes themselves would only garble the log.
        log_.Write(LogLevel::ERROR,
                   IsValidUtf8(key) ? format_.label + ": the value for \"" + key + "\" is not valid UTF-8; not stored"
                                    : format_.label + ": a key of " + std::to_string(key.size()) +
                                          " bytes is not valid UTF-8; not stored");
        return false;
    }
    values_.insert_or_assign(key, std::move(value));
    dirty_ = true;
    return true;
}

void PrefStore::SetInt(const std::string& key, int value) {
    Store(key, value);
}
void PrefStore::SetFloat(const std::string& key, float value) {
    Store(key, value);
}
void PrefStore::SetString(const std::string& key, std::string value) {
    Store(key, std::move(value));
}
void PrefStore::AssignString(const std::string& key, std::string_view value) {
    auto it = values_.find(key);
    std::string* held = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    if (!held || !IsValidUtf8(value)) {
        Store(key, std::string(value)); // a new key, another type, or refused with its log line
        return;
    }
    held->assign(value);
    dirty_ = true;
}

bool PrefStore::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

void PrefStore::DeleteKey(const std::string& key) {
    if (values_.erase(key))
        dirty_ = true;
}

void PrefStore::DeleteAll() {
    if (!values_.empty())
        dirty_ = true;
    values_.clear();
}

// Without an engine there is no store: reads give their fallback, writes and saves do nothing.
int Prefs::GetInt(const std::string& key, int fallback) {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->prefs().GetInt(key, fallback) : fallback;
}
float Prefs::GetFloat(const std::string& key, float fallback) {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->prefs().GetFloat(key, fallback) : fallback;
}
std::string Prefs::GetString(const std::string& key, const std::string& fallback) {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->prefs().GetString(key, fallback) : fallback;
}
void Prefs::SetInt(const std::string& key, int value) {
    if (Engine* e = Engine::CurrentOrNull()) e->prefs().SetInt(key, value);
}
void Prefs::SetFloat(const std::string& key, float value) {
    if (Engine* e = Engine::CurrentOrNull()) e->prefs().SetFloat(key, value);
}
void Prefs::SetString(const std::string& key, std::string value) {
    if (Engine* e = Engine::CurrentOrNull()) e->prefs().SetString(key, std::move(value));
}
bool Prefs::HasKey(const std::string& key) {
    Engine* e = Engine::CurrentOrNull();
    return e && e->prefs().HasKey(key);
}
void Prefs::DeleteKey(const std::string& key) {
    if (Engine* e = Engine::CurrentOrNull()) e->prefs().DeleteKey(key);
}
bool Prefs::Save() {
    Engine* e = Engine::CurrentOrNull();
    return e && e->prefs().Save();
}
void Prefs::SaveSoon() {
    if (Engine* e = Engine::CurrentOrNull()) e->prefs().SaveSoon();
}

} // namespace engine
