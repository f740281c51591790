// SPDX-License-Identifier: MIT
// PrefStore: typed values, the file round trip, a failure at every save step, kills mid-save, damaged files.
#include "engine/storage/pref_store.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/core/engine.h"
#include "engine/storage/file_ops.h"
#include "engine/core/logger.h"
#include "killed_writer.h"
#include "test_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, PrefStore::Value>;

// Reads in binary so the result can be compared byte for byte. A file that cannot be opened gives
// an empty string, just as an empty file does.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes it, so
// the bytes can be read back as soon as this returns. Embedded NULs are written too, because the
// string carries its own length. The file is truncated and rewritten in place, not swapped by a
// rename as a save does.
void WriteBytes(const std::string& path, const std::string& data) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << data;
}

bool Logged(const Logger& log, LogLevel level, const std::string& part) {
    return std::any_of(log.entries().begin(), log.entries().end(), [&](const LogEntry& e) {
        return e.level == level && e.text.find(part) != std::string::npos;
    });
}

std::string Dump(const Logger& log) {
    std::string out;
    for (const LogEntry& e : log.entries())
        out += std::string(LogLevelName(e.level)) + ": " + std::string(e.text) + "\n";
    return out;
}

// Floats compared by their bits, so -0 against 0 or a changed NaN is a difference.
bool SameValues(const Values& a, const Values& b) {
    // Both maps are sorted by key, so equal maps line up pair by pair, and the four-iterator form
    // of std::equal returns false when the sizes differ.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        // The type index has to match before the float branch, because std::get<float> on y would
        // throw if y held another type. An int 1 and a float 1.0f therefore count as different.
        if (x.first != y.first || x.second.index() != y.second.index())
            return false;
        if (const float* f = std::get_if<float>(&x.second))
            return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(y.second));
        return x.second == y.second;
    });
}

// Goes through the typed setters, as a game would. It only adds or overwrites: keys already in the
// store but absent from `values` stay, so an exact match afterwards needs an empty store or one
// with the same keys.
void SetAll(PrefStore& store, const Values& values) {
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value))
            store.SetInt(key, *i);
        else if (const float* f = std::get_if<float>(&value))
            store.SetFloat(key, *f);
        else
            store.SetString(key, std::get<std::string>(value));
    }
}

// The file's body as the JSON library itself writes `values`.
std::string LibraryBody(const Values& values) {
    nlohmann::json floats = nlohmann::json::object(), ints = nlohmann::json::object(),
                   strings = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value))
            ints[key] = *i;
        else if (const float* f = std::get_if<float>(&value))
            floats[key] = std::isnan(*f)   ? nlohmann::json("nan")
                          : std::isinf(*f) ? nlohmann::json(*f > 0 ? "inf" : "-inf")
                                           : nlohmann::json(double(*f));
        else
            strings[key] = std::get<std::string>(value);
    }
    const nlohmann::json body = {{"float", floats}, {"int", ints}, {"string", strings}};
    return body.dump(1, '\t', true) + "\n";
}

// The iterator opens a descriptor of its own on the folder, and that one is counted too. The
// number is therefore only good for comparing two calls, where the extra one cancels out. It
// relies on Linux's /proc.
size_t OpenDescriptors() {
    return size_t(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

class PrefStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "tb_prefs_XXXXXX").string();
        // mkdtemp creates the folder and overwrites the XXXXXX in the buffer it is given, so it
        // needs a writable string, and `tmpl` holds the real name only after this call. Each test
        // thus gets a folder of its own. A fatal failure here keeps the test body from running.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr) << std::strerror(errno);
        dir_ = tmpl;
        log_.SetEcho(false);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string File(const std::string& name) const { return dir_ + "/" + name; }
    bool Exists(const std::string& name) const { return fs::exists(File(name)); }

    // What a fresh start would read from `name`, with that load's log in `log`.
    Values LoadFresh(Logger& log, const std::string& name = "prefs.json") const {
        log.SetEcho(false);
        PrefStore store(log, dir_, name);
        store.Load();
        // The return type is a value, so the map is copied out before the local store goes away.
        return store.values();
    }
    // As above, and the file must be the main one a healthy start reads without a word.
    Values LoadClean(const std::string& name = "prefs.json") const {
        Logger log;
        Values v = LoadFresh(log, name);
        EXPECT_TRUE(log.entries().empty()) << name << ":\n" << Dump(log);
        return v;
    }

    std::string dir_;
    // Gathers entries for the whole test unless it is cleared. The Load helpers use loggers of
    // their own, so reading a file back adds nothing here.
    Logger log_;
};

TEST_F(PrefStoreTest, MissingAndMistypedKeysReadTheFallback) {
    PrefStore store(log_, dir_);
    EXPECT_FALSE(store.dirty());
    store.SetInt("n", 7);
    store.SetFloat("f", 2.5f);
    store.SetString("s", "text");
    EXPECT_TRUE(store.dirty());

    EXPECT_EQ(store.GetInt("n"), 7);
    EXPECT_EQ(store.GetFloat("f"), 2.5f);
    EXPECT_EQ(store.GetString("s"), "text");
    EXPECT_EQ(store.GetInt("absent"), 0);
    EXPECT_EQ(store.GetFloat("absent"), 0.0f);
    EXPECT_EQ(store.GetString("absent"), "");
    EXPECT_EQ(store.GetInt("absent", -3), -3);
    // Another type never converts: the caller's fallback wins.
    EXPECT_EQ(store.GetInt("f", -1), -1);
    EXPECT_EQ(store.GetInt("s", -1), -1);
    EXPECT_EQ(store.GetFloat("n", -1.5f), -1.5f);
    EXPECT_EQ(store.GetString("n", "fb"), "fb");

    // A key changes type when written with another one.
    store.SetString("n", "now text");
    EXPECT_EQ(store.GetInt("n", -1), -1);
    EXPECT_EQ(store.GetString("n"), "now text");

    // A good save clears the dirty flag, which lets the next lines show what sets it again:
    // deleting a key that is not there changes nothing, deleting a real one does.
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(store.dirty());
    store.DeleteKey("absent");
    EXPECT_FALSE(store.dirty());
    store.DeleteKey("f");
    EXPECT_TRUE(store.dirty());
    EXPECT_FALSE(store.HasKey("f"));
    EXPECT_TRUE(store.HasKey("s"));
    store.DeleteAll();
    EXPECT_TRUE(store.values().empty());
    // Nothing reaches the disk before Save.
    EXPECT_EQ(LoadClean().size(), 3u);
}

TEST_F(PrefStoreTest, EmptyFolderKeepsTheStoreInMemory) {
    // A relative path would land in the working folder, so run from the test's own.
    fs::path cwd = fs::current_path();
    fs::current_path(dir_);
    PrefStore store(log_, "");
    store.SetInt("n", 1);
    store.Load();
    // Deliberately not an ASSERT: a fatal failure would return before the working folder is put
    // back, and later tests would run from a folder that TearDown has deleted.
    EXPECT_TRUE(store.Save());
    fs::current_path(cwd);
    EXPECT_EQ(store.GetInt("n"), 1);
    EXPECT_TRUE(fs::is_empty(dir_));
    EXPECT_TRUE(log_.entries().empty()) << Dump(log_);
}

TEST_F(PrefStoreTest, FacadeReachesTheCurrentEnginesStore) {
    EngineConfig config = testing_support::QuietConfig();
    config.dataDir = dir_;
    {
        Engine engine{config};
        Prefs::SetInt("coins", 12);
        Prefs::SetFloat("volume", 0.5f);
        Prefs::SetString("name", "Ada");
        Prefs::DeleteKey("volume");
        EXPECT_TRUE(Prefs::Save());
    }
    Engine engine{config};
    EXPECT_EQ(Prefs::GetInt("coins"), 12);
    EXPECT_FALSE(Prefs::HasKey("volume"));
    // With -1 as the fallback, a deleted key cannot be confused with the 0.5 that was stored
    // before.
    EXPECT_EQ(Prefs::GetFloat("volume", -1.0f), -1.0f);
    EXPECT_EQ(Prefs::GetString("name"), "Ada");
    EXPECT_TRUE(engine.log().entries().empty()) << Dump(engine.log());
}

TEST_F(PrefStoreTest, InvalidUtf8IsRefusedSoLaterSavesStillWork) {
    PrefStore store(log_, dir_);
    store.SetInt("ok", 1);
    // Each string breaks UTF-8 in a different way: a byte that never occurs in it, a sequence cut
    // short, an overlong form, a surrogate, and a code point above U+10FFFF. Each is tried both as
    // a key and as a value, since either would end up in the file.
    for (const char* bad : {"\xff", "a\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80"}) {
        store.SetInt(bad, 2);
        store.SetString("value", bad);
    }
    EXPECT_TRUE(Logged(log_, LogLevel::ERROR, "not valid UTF-8"));
    // Only "ok" is left: a refused value does not leave its key behind either.
    EXPECT_EQ(store.values().size(), 1u);
    ASSERT_TRUE(store.Save()) << Dump(log_);
    EXPECT_EQ(LoadClean().size(), 1u);
}

// Splits every write into small pieces and interrupts every other call, as a slow device or a signal would.
struct ChoppyFileOps : FileOps {
    int calls = 0;
    ssize_t Write(int fd, const void* data, size_t size) override {
        // The count goes up first, so calls 1, 3, 5 and so on fail and the even ones write at most
        // 7 bytes. A 20-byte buffer takes six calls: three interrupted, and three that write 7, 7
        // and 6. The caller has to retry after EINTR and carry on from where a short write
        // stopped, or the file comes out incomplete.
        if (++calls % 2 == 1) {
            errno = EINTR;
            return -1;
        }
        return FileOps::Write(fd, data, std::min<size_t>(size, 7));
    }
};

// Counts how often a file is opened through the store's file operations. The tests read this as
// the number of saves that really wrote, since a load leaves it unchanged.
struct CountingFileOps : FileOps {
    int opens = 0;
    int Open(const std::string& path) override {
        ++opens;
        return FileOps::Open(path);
    }
};

TEST_F(PrefStoreTest, ASaveWithNothingChangedLeavesTheDiskAlone) {
    CountingFileOps ops;
    {
        PrefStore store(log_, dir_, "prefs.json", &ops);
        store.Load();
        store.SetInt("Level", 3);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(ops.opens, 1);
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(ops.opens, 1) << "unchanged since the last good save";
        store.SetInt("Level", 3); // the same value again still counts as a write
        store.SetInt("Level", 4);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(ops.opens, 2);
    }
    // Shares the counter with the first store, so the count goes on from 2.
    PrefStore reloaded(log_, dir_, "prefs.json", &ops);
    reloaded.Load();
    EXPECT_TRUE(reloaded.Save());
    EXPECT_EQ(ops.opens, 2) << "a clean load is already on disk";
    fs::remove(File("prefs.json"));
    // This store has no unsaved changes, so the dirty flag alone would skip the save. Save also
    // has to notice that the file is gone, and it then writes the values it holds in memory.
    EXPECT_TRUE(reloaded.Save());
    EXPECT_EQ(ops.opens, 3) << "a file that went missing is written again";
    EXPECT_EQ(LoadClean().at("Level"), PrefStore::Value(4));
}

// Holds every file flush until released, counting the files opened: a save is seen waiting on the disk.
struct GatedFileOps : FileOps {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = true;
    int opens = 0, waiting = 0;

    void Hold() {
        std::lock_guard<std::mutex> lock(mutex);
        open = false;
    }
    void Release() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            open = true;
        }
        changed.notify_all();
    }
    // Until a flush is held at the gate.
    void AwaitHeld() {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return waiting > 0; });
    }
    int Opens() {
        std::lock_guard<std::mutex> lock(mutex);
        return opens;
    }
    int Open(const std::string& path) override {
        {
            std::lock_guard<std::mutex> lock(mutex);
            ++opens;
        }
        return FileOps::Open(path);
    }
    int Fsync(int fd) override {
        std::unique_lock<std::mutex> lock(mutex);
        ++waiting;
        changed.notify_all();
        changed.wait(lock, [this] { return open; });
        --waiting;
        lock.unlock();
        return FileOps::Fsync(fd);
    }
};

// With a writer, a save asked for in play returns while the disk is still busy with it; snapshots asked
// for meanwhile are written once, as the newest; Save and Flush wait for what is queued.
TEST_F(PrefStoreTest, AWriterTakesTheSaveOffTheCallersThreadAndWritesOnlyTheNewestSnapshot) {
    GatedFileOps ops;
    PrefStore store(log_, dir_, "prefs.json", &ops);
    store.StartWriter();
    ops.Hold();
    store.SetInt("Level", 1);
    const uint64_t first = store.SaveSoon();
    ops.AwaitHeld(); // returned, and the writer is at the file's flush
    EXPECT_FALSE(store.Written(first));
    EXPECT_TRUE(store.dirty()) << "not on disk yet";
    store.SetInt("Level", 2);
    const uint64_t second = store.SaveSoon();
    store.SetInt("Level", 3);
    store.SetString("Name", "Ada");
    const uint64_t third = store.SaveSoon();
    EXPECT_EQ(store.SaveSoon(), third) << "nothing changed since the snapshot queued";
    EXPECT_FALSE(store.Written(second));
    ops.Release();
    EXPECT_TRUE(store.Flush()) << Dump(log_);
    EXPECT_TRUE(store.Durable(first) && store.Durable(second) && store.Durable(third));
    EXPECT_FALSE(store.dirty());
    EXPECT_EQ(ops.Opens(), 2) << "the first snapshot and the newest: the one between was replaced";
    const Values newest = store.values();
    EXPECT_TRUE(SameValues(LoadClean(), newest));
    EXPECT_EQ(LoadClean("prefs.json.bak").at("Level"), PrefStore::Value(1));

    // Save is synchronous and comes after what is queued.
    ops.Hold();
    store.SetInt("Level", 4);
    store.SaveSoon();
    ops.AwaitHeld();
    store.SetInt("Level", 5);
    std::thread release([&ops] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ops.Release();
    });
    EXPECT_TRUE(store.Save());
    release.join();
    EXPECT_EQ(LoadClean().at("Level"), PrefStore::Value(5));
    EXPECT_EQ(LoadClean("prefs.json.bak").at("Level"), PrefStore::Value(4));
    EXPECT_TRUE(store.SaveSoon() != 0 && store.Flush());
    EXPECT_EQ(ops.Opens(), 4) << "a save with nothing changed writes nothing";
}

// A store that ends with a write queued finishes it first: a save asked for is never dropped.
TEST_F(PrefStoreTest, AStoreThatEndsWritesWhatItHadQueued) {
    GatedFileOps ops;
    Values values;
    {
        PrefStore store(log_, dir_, "prefs.json", &ops);
        store.StartWriter();
        ops.Hold();
        store.SetInt("Level", 1);
        store.SaveSoon();
        ops.AwaitHeld();
        store.SetInt("Level", 2);
        store.SetFloat("Volume", 0.5f);
        store.SaveSoon();
        values = store.values();
        ops.Release();
    }
    EXPECT_TRUE(SameValues(LoadClean(), values));
    EXPECT_EQ(ops.Opens(), 2);
}

struct NoHardLinks : FileOps {
    // The errno matters. EPERM means links are not supported here, and the save goes on with a
    // copy, whereas the Backup case of SaveFailureTest returns EIO from the same call and expects
    // the save to fail.
    int Link(const std::string&, const std::string&) override {
        errno = EPERM; // what a FAT card or a phone's app folder answers
        return -1;
    }
};

TEST_F(PrefStoreTest, WithoutHardLinksTheBackupIsACopy) {
    NoHardLinks ops;
    PrefStore store(log_, dir_, "prefs.json", &ops);
    store.Load();
    // The first save has no earlier file to back up. The second one does, so it is the one that
    // meets the refused link and leaves 1 in the backup and 2 in the main file.
    store.SetInt("Level", 1);
    ASSERT_TRUE(store.Save());
    store.SetInt("Level", 2);
    ASSERT_TRUE(store.Save()) << Dump(log_);
    EXPECT_EQ(LoadClean().at("Level"), PrefStore::Value(2));
    EXPECT_EQ(LoadClean("prefs.json.bak").at("Level"), PrefStore::Value(1)) << "the previous save, copied";
    EXPECT_FALSE(Exists("prefs.json.bak.tmp"));
}

TEST_F(PrefStoreTest, RoundTripsEveryTypeExactlyWithOddKeys) {
    // First start: no folder yet, nothing to read, nothing to say.
    std::string folder = dir_ + "/not/yet";
    ChoppyFileOps choppy;
    PrefStore store(log_, folder, "prefs.json", &choppy);
    store.Load();
    EXPECT_TRUE(store.values().empty());
    EXPECT_TRUE(log_.entries().empty()) << Dump(log_);

    const Values expected = {
        {"int.max", INT_MAX},
        {"int.min", INT_MIN},
        {"int.zero", 0},
        {"float.third", 1.0f / 3.0f},
        {"float.tenth", 0.1f},
        {"float.negzero", -0.0f},
        {"float.denormal", std::numeric_limits<float>::denorm_min()},
        {"float.min", std::numeric_limits<float>::min()},
        {"float.max", -std::numeric_limits<float>::max()},
        {"float.inf", std::numeric_limits<float>::infinity()},
        {"float.-inf", -std::numeric_limits<float>::infinity()},
        {"float.nan", std::numeric_limits<float>::quiet_NaN()},
        {"float.pi", 3.14159274f},
        {"str.empty", std::string()},
        {"str.escapes", std::string("quote\" backslash\\ tab\t newline\n nul\0 end", 40)},
        {"str.unicode", "h\u00e9llo \u4e16\u754c \U0001F3AE"},
        {"", 42},
        {" ", std::string("space key")},
        {"k\"e\\y\n/\t{}[]:,", 5},
        {"\u00fcber/\U0001F600", 1.5f},
        {std::string("nul\0key", 7), 6},
        {std::string(300, 'k'), std::string(5000, 'v')},
    };
    SetAll(store, expected);
    ASSERT_TRUE(SameValues(store.values(), expected));
    ASSERT_TRUE(store.Save()) << Dump(log_);
    EXPECT_GT(choppy.calls, 100);

    std::string file = ReadBytes(folder + "/prefs.json");
    EXPECT_EQ(file.rfind("TBPREFS 1 ", 0), 0u) << file.substr(0, 40);
    // The body is byte for byte what the JSON library writes for these values, so files written by any
    // build read and compare the same; so it is with a section left empty.
    EXPECT_EQ(file.substr(file.find('\n') + 1), LibraryBody(expected));
    PrefStore ints(log_, dir_, "ints.json");
    ints.SetInt("only", -7);
    ASSERT_TRUE(ints.Save());
    const std::string intsFile = ReadBytes(File("ints.json"));
    EXPECT_EQ(intsFile.substr(intsFile.find('\n') + 1), LibraryBody({{"only", -7}}));
    Logger log;
    log.SetEcho(false);
    PrefStore reader(log, folder);
    reader.Load();
    EXPECT_TRUE(log.entries().empty()) << Dump(log);
    EXPECT_TRUE(SameValues(reader.values(), expected));
    EXPECT_FALSE(reader.dirty());
}

// NONE lets everything through. The tests use it to build a good state first, and again to play a
// disk that has recovered.
enum class Step { NONE, OPEN, WRITE, SHORT_WRITE, FSYNC, CLOSE, BACKUP, RENAME, FSYNC_DIR };

// Fails one step of a save with a chosen errno; every other call goes to the disk.
struct FaultyFileOps : FileOps {
    // Can be changed while a store is using the object, since the store was given a pointer to it.
    // That is also why the tests declare the operations before the store: they must outlive it.
    Step failAt = Step::NONE;
    int err = EIO;
    int writes = 0;

    // Reports an error the way a system call does, with errno set and -1 returned. Apart from
    // Close, a step that fails this way never touches the disk, so the files stay as the earlier
    // steps left them.
    int Fail() {
        errno = err;
        return -1;
    }
    int Open(const std::string& path) override { return failAt == Step::OPEN ? Fail() : FileOps::Open(path); }
    ssize_t Write(int fd, const void* data, size_t size) override {
        ++writes;
        if (failAt == Step::WRITE)
            return Fail();
        // A partial write goes through, then the device gives up on the rest.
        if (failAt == Step::SHORT_WRITE)
            return writes == 1 ? FileOps::Write(fd, data, size / 2) : Fail();
        return FileOps::Write(fd, data, size);
    }
    int Fsync(int fd) override { return failAt == Step::FSYNC ? Fail() : FileOps::Fsync(fd); }
    int Close(int fd) override {
        // close(2) releases the descriptor even when it reports an error.
        int rc = FileOps::Close(fd);
        // The real result is dropped only when this step is the one to fail. Had the real close
        // been skipped, the descriptor count in the test would grow and look like a leak in the
        // store.
        return failAt == Step::CLOSE ? Fail() : rc;
    }
    int Link(const std::string& from, const std::string& to) override {
        return failAt == Step::BACKUP ? Fail() : FileOps::Link(from, to);
    }
    int Rename(const std::string& from, const std::string& to) override {
        return failAt == Step::RENAME ? Fail() : FileOps::Rename(from, to);
    }
    int FsyncDir(const std::string& path) override {
        return failAt == Step::FSYNC_DIR ? Fail() : FileOps::FsyncDir(path);
    }
};

struct SaveFault {
    const char* name;
    Step step;
    int err;
    const char* logged; // the step as the error names it
};
// GoogleTest finds this by argument type and prints the case by name instead of dumping its bytes.
void PrintTo(const SaveFault& c, std::ostream* os) { *os << c.name; }


class SaveFailureTest : public PrefStoreTest, public ::testing::WithParamInterface<SaveFault> {};

TEST_P(SaveFailureTest, KeepsThePreviousFileAndTheValues) {
    const SaveFault& fault = GetParam();
    FaultyFileOps ops;
    PrefStore store(log_, dir_, "prefs.json", &ops);
    store.SetInt("version", 1);
    // The first version is much longer than the second, 3000 characters against 100, so leftovers
    // of one inside the other would show up when the file is read.
    store.SetString("pad", std::string(3000, 'a'));
    ASSERT_TRUE(store.Save()) << Dump(log_);
    const Values v1 = store.values();
    store.SetInt("version", 2);
    store.SetString("pad", std::string(100, 'b'));
    store.SetFloat("new", 0.25f);
    const Values v2 = store.values();

    // Counted after a good save and just before the failing one, so a difference can only come
    // from the failure path.
    size_t descriptors = OpenDescriptors();
    ops.failAt = fault.step;
    ops.err = fault.err;
    // Drops what earlier steps logged, so the messages checked below belong to the failed save.
    log_.Clear();
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(Logged(log_, LogLevel::ERROR, fault.logged)) << Dump(log_);
    // The reason given must be that of the failing step, so errno has to be kept before closing
    // and removing the temporary file can change it.
    EXPECT_TRUE(Logged(log_, LogLevel::ERROR, std::strerror(fault.err))) << Dump(log_);
    EXPECT_EQ(OpenDescriptors(), descriptors);
    EXPECT_FALSE(Exists("prefs.json.tmp"));
    EXPECT_TRUE(SameValues(store.values(), v2));
    // Staying dirty is what makes the retry below write again instead of being skipped as
    // unchanged.
    EXPECT_TRUE(store.dirty());
    if (fault.step == Step::FSYNC_DIR) {
        // The rename had happened: the new file is complete under the main name and the old one is the
        // backup, so whichever a power cut keeps is whole. The save is still reported, to be retried.
        EXPECT_TRUE(SameValues(LoadClean(), v2));
        EXPECT_TRUE(SameValues(LoadClean("prefs.json.bak"), v1));
    } else {
        EXPECT_TRUE(SameValues(LoadClean(), v1));
    }

    // Once the disk recovers the same store saves what it kept.
    ops.failAt = Step::NONE;
    ASSERT_TRUE(store.Save()) << Dump(log_);
    EXPECT_FALSE(store.dirty());
    EXPECT_TRUE(SameValues(LoadClean(), v2));
    // The backup is whatever the main file held when the retry began. After a failed folder flush
    // that was already v2, so both files now hold v2. After any other failure it was still v1.
    EXPECT_TRUE(SameValues(LoadClean("prefs.json.bak"), fault.step == Step::FSYNC_DIR ? v2 : v1));
}

// The same failures met by the writer: the save's ticket is not durable, the same error is logged on
// the caller's thread by the next Flush or Poll, the store stays dirty, and the next save writes it.
TEST_P(SaveFailureTest, OnTheWriterLeavesTheStoreDirtyUntilALaterSaveWritesIt) {
    const SaveFault& fault = GetParam();
    FaultyFileOps ops;
    PrefStore store(log_, dir_, "prefs.json", &ops);
    store.StartWriter();
    store.SetInt("version", 1);
    const uint64_t first = store.SaveSoon();
    ASSERT_TRUE(store.Flush()) << Dump(log_);
    EXPECT_TRUE(store.Durable(first));
    const Values v1 = store.values();
    store.SetInt("version", 2);
    const Values v2 = store.values();

    ops.failAt = fault.step; // the writer is idle: nothing reads it meanwhile
    ops.err = fault.err;
    log_.Clear();
    const uint64_t failed = store.SaveSoon();
    ASSERT_NE(failed, 0u);
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(store.Written(failed));
    EXPECT_FALSE(store.Durable(failed));
    EXPECT_TRUE(Logged(log_, LogLevel::ERROR, fault.logged)) << Dump(log_);
    EXPECT_TRUE(Logged(log_, LogLevel::ERROR, std::strerror(fault.err))) << Dump(log_);
    EXPECT_TRUE(store.dirty());
    EXPECT_FALSE(Exists("prefs.json.tmp"));
    EXPECT_TRUE(SameValues(LoadClean(), fault.step == Step::FSYNC_DIR ? v2 : v1));

    ops.failAt = Step::NONE;
    const uint64_t retried = store.SaveSoon();
    EXPECT_TRUE(store.Flush()) << Dump(log_);
    EXPECT_TRUE(store.Durable(retried));
    EXPECT_FALSE(store.dirty());
    EXPECT_TRUE(SameValues(LoadClean(), v2));
}

// The last field is a part of the message that the error must contain. Close appears with two
// errors because some file systems report a full disk or a used-up quota only then. The case names
// become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    EveryStep, SaveFailureTest,
    ::testing::Values(SaveFault{"Open", Step::OPEN, EACCES, "creating"},
                      SaveFault{"Write", Step::WRITE, EIO, "writing"},
                      SaveFault{"FullDiskAtWrite", Step::WRITE, ENOSPC, "writing"},
                      SaveFault{"FullDiskAfterShortWrite", Step::SHORT_WRITE, ENOSPC, "writing"},
                      SaveFault{"Fsync", Step::FSYNC, EIO, "flushing"},
                      SaveFault{"FullDiskAtClose", Step::CLOSE, ENOSPC, "closing"},
                      SaveFault{"CloseQuota", Step::CLOSE, EDQUOT, "closing"},
                      SaveFault{"Backup", Step::BACKUP, EIO, "backing up"},
                      SaveFault{"Rename", Step::RENAME, EIO, "renaming"},
                      SaveFault{"FolderFsync", Step::FSYNC_DIR, EIO, "flushing the folder"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PrefStoreTest, FolderThatCannotBeMadeFailsTheSave) {
    // A plain file in the path makes creating the folder fail for every user, whereas a folder
    // without write permission would not stop root.
    WriteBytes(File("blocker"), "a file where the folder should be");
    PrefStore store(log_, File("blocker") + "/prefs");
    store.SetInt("n", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(Logged(log_, LogLevel::ERROR, "creating the folder")) << Dump(log_);
    EXPECT_EQ(store.GetInt("n"), 1);
}

// The values a save with counter `n` holds, varied in size so a torn file could not pass for another.
Values CounterValues(int n) {
    // Everything follows from n, so a whole file can be checked from its counter alone. For n = 1
    // that is 0.5 and 37 times 'b'; for n = 109, 109 * 37 = 4033 wraps to 33 and the letter is
    // 'f'.
    return {{"counter", n},
            {"half", float(n) * 0.5f},
            {"pad", std::string(size_t(n * 37 % 4000), char('a' + n % 26))}};
}

TEST_F(PrefStoreTest, KilledMidSaveLeavesOneOfTheLastTwoSaves) {
    std::mt19937 rng(12345);
    int counter = 0; // what the file held when the child started
    int lastReported = 0;
    for (int round = 0; round < 30; ++round) {
        int64_t reported = counter;
        // A fatal failure inside the helper only returns from the helper, so the macro is needed
        // to end the test as well.
        ASSERT_NO_FATAL_FAILURE(testing_support::KillWriterMidway(
            rng,
            [this](const testing_support::ReportWrite& report) {
                // The child saves as fast as it can, reporting each save that returned true.
                Logger log;
                log.SetEcho(false);
                PrefStore store(log, dir_);
                store.Load();
                if (!log.entries().empty())
                    _exit(3);
                // Goes on from what the file holds, so a file with 57 leads to 58 first. On the
                // first round the key is missing and reads as 0, so counting starts at 1. The loop
                // ends only by the kill or by _exit.
                for (int n = store.GetInt("counter") + 1;; ++n) {
                    SetAll(store, CounterValues(n));
                    if (!store.Save())
                        _exit(2);
                    report(n);
                }
            },
            reported));
        lastReported = static_cast<int>(reported);
        // At least one new save has to be reported in each round, or the kill would have tested
        // nothing.
        ASSERT_GT(lastReported, counter);

        // Either the last reported save, or the next one if the kill came after its rename.
        Values loaded = LoadClean();
        ASSERT_TRUE(loaded.count("counter")) << "round " << round;
        int got = std::get<int>(loaded.at("counter"));
        // The report follows the save, so if 57 was the last one reported the file may hold 57 or
        // already 58. A lower number would mean that a save which returned true was lost.
        ASSERT_TRUE(got == lastReported || got == lastReported + 1) << got << " after " << lastReported;
        ASSERT_TRUE(SameValues(loaded, CounterValues(got)));
        // Takes the number from the file rather than the reported one, because the next child
        // starts from the file.
        counter = got;
    }
}

// The order of both enums is also the order of the name tables further down, which are indexed by
// value.
enum class Damage { EMPTY, TRUNCATED, ZEROS, GARBAGE, FLIPPED_BYTE, NEWER_VERSION };
enum class Backup { NONE, GOOD, DAMAGED };

std::string Damaged(Damage kind, const std::string& good) {
    switch (kind) {
    case Damage::EMPTY:
        return "";
    case Damage::TRUNCATED:
        return good.substr(0, good.size() / 2);
    case Damage::ZEROS:
        return std::string(good.size(), '\0');
    case Damage::GARBAGE: {
        // The fixed seed gives the same garbage for the same length on every run.
        std::mt19937 rng(7);
        std::string out(good.size(), ' ');
        for (char& c : out)
            c = char(rng());
        return out;
    }
    case Damage::FLIPPED_BYTE: {
        std::string out = good;
        // Changes a single bit ten bytes from the end, for example '1' into '5', while the length
        // and the start of the file stay the same. The input must have at least ten bytes.
        out[out.size() - 10] ^= 0x04;
        return out;
    }
    case Damage::NEWER_VERSION: {
        std::string out = good;
        // "TBPREFS " fills positions 0 to 7, so position 8 is the version digit, and the header
        // now says 2 instead of 1.
        out[8] = '2';
        return out;
    }
    }
    return good;
}

class DamagedFileTest : public PrefStoreTest,
                        public ::testing::WithParamInterface<std::tuple<Damage, Backup>> {};

TEST_P(DamagedFileTest, SetsItAsideAndStartsFromWhatIsLeft) {
    const auto [damage, backup] = GetParam();
    Values v1, v2;
    {
        PrefStore store(log_, dir_);
        store.SetInt("level", 4);
        store.SetString("name", "Ada");
        ASSERT_TRUE(store.Save());
        v1 = store.values();
        // Two saves are needed so that a backup exists: afterwards the main file holds level 5 and
        // the volume, and the backup holds level 4 without it.
        store.SetInt("level", 5);
        store.SetFloat("volume", 0.75f);
        ASSERT_TRUE(store.Save());
        v2 = store.values();
    }
    ASSERT_TRUE(SameValues(LoadClean("prefs.json.bak"), v1));
    const std::string badMain = Damaged(damage, ReadBytes(File("prefs.json")));
    const std::string badBackup = Damaged(damage, ReadBytes(File("prefs.json.bak")));
    WriteBytes(File("prefs.json"), badMain);
    if (backup == Backup::NONE)
        fs::remove(File("prefs.json.bak"));
    if (backup == Backup::DAMAGED)
        WriteBytes(File("prefs.json.bak"), badBackup);
    // A copy set aside by an earlier start must survive this one.
    WriteBytes(File("prefs.json.damaged-1"), "earlier");

    PrefStore store(log_, dir_);
    store.Load();
    EXPECT_TRUE(Logged(log_, LogLevel::WARNING, "prefs.json is unreadable")) << Dump(log_);
    EXPECT_FALSE(Logged(log_, LogLevel::ERROR, "")) << Dump(log_);
    EXPECT_EQ(ReadBytes(File("prefs.json.damaged-1")), "earlier");
    // Number 1 is taken, so the bad file goes to the next free number with its bytes unchanged.
    EXPECT_EQ(ReadBytes(File("prefs.json.damaged-2")), badMain);
    if (backup == Backup::GOOD) {
        EXPECT_TRUE(Logged(log_, LogLevel::WARNING, "loaded the backup")) << Dump(log_);
        EXPECT_TRUE(SameValues(store.values(), v1));
        // The same start puts the main file back, so the next one reads it without a word.
        EXPECT_TRUE(SameValues(LoadClean(), v1));
    } else {
        EXPECT_FALSE(Exists("prefs.json"));
        EXPECT_TRUE(Logged(log_, LogLevel::WARNING, "starting with empty preferences")) << Dump(log_);
        EXPECT_TRUE(store.values().empty());
    }
    if (backup == Backup::DAMAGED) {
        // Copies of the backup are numbered separately, so this one gets 1 although the main
        // file's went to 2.
        EXPECT_EQ(ReadBytes(File("prefs.json.bak.damaged-1")), badBackup);
        EXPECT_FALSE(Exists("prefs.json.bak"));
    }

    // The store works on: the next save is read back cleanly, and the good backup was not replaced.
    store.SetInt("after", 1);
    ASSERT_TRUE(store.Save()) << Dump(log_);
    EXPECT_TRUE(SameValues(LoadClean(), store.values()));
    // After a restore the main file holds v1, so backing it up during this save still gives v1. In
    // the other cases there was no main file when the save began, so there was nothing to back up.
    if (backup == Backup::GOOD)
        EXPECT_TRUE(SameValues(LoadClean("prefs.json.bak"), v1));
    else
        EXPECT_FALSE(Exists("prefs.json.bak"));
}

TEST_F(PrefStoreTest, ALinkToNothingAtTheMainNameIsReplacedAndNeverBecomesTheBackup) {
    {
        PrefStore store(log_, dir_);
        store.SetInt("level", 1);
        ASSERT_TRUE(store.Save());
        store.SetInt("level", 2);
        ASSERT_TRUE(store.Save());
    }
    fs::remove(File("prefs.json"));
    // Opening a link whose target is missing fails as if there were no file at all, yet the name
    // is taken. fs::exists follows links and would also say no, so the checks below use
    // is_symlink, which looks at the name itself.
    fs::create_symlink(File("nowhere"), File("prefs.json"));

    PrefStore store(log_, dir_);
    store.Load();
    EXPECT_TRUE(Logged(log_, LogLevel::WARNING, "loaded the backup")) << Dump(log_);
    EXPECT_EQ(store.GetInt("level"), 1);
    EXPECT_FALSE(fs::is_symlink(File("prefs.json"))) << "restored as a file of its own on this start";
    EXPECT_EQ(std::get<int>(LoadClean().at("level")), 1);
    // The next save keeps a good backup: the restored save, never a link.
    store.SetInt("level", 3);
    ASSERT_TRUE(store.Save()) << Dump(log_);
    EXPECT_FALSE(fs::is_symlink(File("prefs.json.bak")));
    EXPECT_EQ(std::get<int>(LoadClean("prefs.json.bak").at("level")), 1);
    EXPECT_EQ(std::get<int>(LoadClean().at("level")), 3);
}

TEST_F(PrefStoreTest, AMainFileSwappedForGarbageAfterTheLoadNeverBecomesTheBackup) {
    PrefStore store(log_, dir_);
    store.SetInt("level", 1);
    ASSERT_TRUE(store.Save());
    store.SetInt("level", 2);
    ASSERT_TRUE(store.Save());
    WriteBytes(File("prefs.json"), "garbage");
    store.SetInt("level", 3);
    ASSERT_TRUE(store.Save()) << Dump(log_);
    // The backup is still the first save: the save of 2 existed only in the main file that was
    // overwritten, and garbage must not push out the last good copy. Save therefore has to look at
    // the main file again instead of relying on what it wrote there earlier.
    EXPECT_EQ(std::get<int>(LoadClean("prefs.json.bak").at("level")), 1);
    EXPECT_EQ(std::get<int>(LoadClean().at("level")), 3);
}

TEST_F(PrefStoreTest, DamagedFileThatCannotBeMovedNeverBecomesTheBackup) {
    FaultyFileOps ops;
    PrefStore store(log_, dir_, "prefs.json", &ops);
    store.SetInt("level", 1);
    ASSERT_TRUE(store.Save());
    store.SetInt("level", 2);
    ASSERT_TRUE(store.Save());
    WriteBytes(File("prefs.json"), "garbage");

    // Load sets a bad file aside through the same Rename that a save uses, so this fault reaches
    // it too.
    ops.failAt = Step::RENAME;
    store.Load();
    EXPECT_TRUE(Logged(log_, LogLevel::WARNING, "could not move the unreadable")) << Dump(log_);
    // The store held 2 before the load, so this also shows that Load replaces the values in memory
    // with those of the backup.
    EXPECT_EQ(store.GetInt("level"), 1);
    EXPECT_EQ(ReadBytes(File("prefs.json")), "garbage");

    ops.failAt = Step::NONE;
    store.SetInt("level", 3);
    ASSERT_TRUE(store.Save()) << Dump(log_);
    EXPECT_EQ(std::get<int>(LoadClean().at("level")), 3);
    // The garbage was still under the main name when this save began. It is overwritten, and the
    // backup stays at 1.
    EXPECT_EQ(std::get<int>(LoadClean("prefs.json.bak").at("level")), 1);
}

const char* const kDamageNames[] = {"Empty", "Truncated", "Zeros", "Garbage", "FlippedByte", "NewerVersion"};
const char* const kBackupNames[] = {"NoBackup", "GoodBackup", "DamagedBackup"};
void PrintTo(Damage d, std::ostream* os) { *os << kDamageNames[int(d)]; }
void PrintTo(Backup b, std::ostream* os) { *os << kBackupNames[int(b)]; }

INSTANTIATE_TEST_SUITE_P(EveryDamage, DamagedFileTest,
                         ::testing::Combine(::testing::Values(Damage::EMPTY, Damage::TRUNCATED, Damage::ZEROS,
                                                              Damage::GARBAGE, Damage::FLIPPED_BYTE,
                                                              Damage::NEWER_VERSION),
                                            ::testing::Values(Backup::NONE, Backup::GOOD, Backup::DAMAGED)),
                         [](const auto& param) {
                             // Joins both names, as in TruncatedGoodBackup. Six kinds of damage
                             // with three backup states make 18 cases, each with a different name.
                             return std::string(kDamageNames[int(std::get<0>(param.param))]) +
                                    kBackupNames[int(std::get<1>(param.param))];
                         });

// Fails the flush of one folder with a chosen errno.
struct FolderFlushFails : FileOps {
    std::string folder;
    int err = EIO;
    int FsyncDir(const std::string& path) override {
        if (path == folder) {
            errno = err;
            return -1;
        }
        return FileOps::FsyncDir(path);
    }
};

TEST_F(PrefStoreTest, AFolderNameThatCannotBeFlushedFailsTheSaveUntilItIs) {
    struct Case {
        bool madeNow; // the store makes the data folder, whose name is in dir_; else dir_ is the data
                      // folder, its name in the folder above
        int err;
        const char* failedStep; // nullptr: passed over, the save succeeds
    };
    // A folder this program may not open, or one on a file system without folder flushes, is passed over.
    for (const Case& c : {Case{true, EIO, "creating the folder"}, Case{true, EACCES, nullptr},
                          Case{false, EIO, "flushing the folders above"}, Case{false, EINVAL, nullptr}}) {
        SCOPED_TRACE(std::string(c.madeNow ? "made now, " : "made before, ") + std::strerror(c.err));
        FolderFlushFails ops;
        const std::string folder = dir_ + (c.madeNow ? "/fresh" : "");
        ops.folder = c.madeNow ? dir_ : ParentFolder(dir_);
        ops.err = c.err;
        PrefStore store(log_, folder, "prefs.json", &ops);
        store.SetInt("n", 1);
        log_.Clear();
        EXPECT_EQ(store.Save(), c.failedStep == nullptr) << Dump(log_);
        if (c.failedStep) {
            EXPECT_TRUE(Logged(log_, LogLevel::ERROR, c.failedStep)) << Dump(log_);
            EXPECT_TRUE(store.dirty());
            ops.folder.clear();
            EXPECT_TRUE(store.Save());
        }
        EXPECT_FALSE(store.dirty());
        fs::remove_all(dir_ + "/fresh");
        fs::remove(dir_ + "/prefs.json");
        fs::remove(dir_ + "/prefs.json.bak");
    }
}

} // namespace
} // namespace engine
