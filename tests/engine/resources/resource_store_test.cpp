// SPDX-License-Identifier: MIT
#include "engine/resources/resource_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/logger.h"

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::Logger;
using engine::ResourceStore;

namespace {

// Tests a store that turns JSON sound recipes into audio clips, either when a clip is asked for or
// ahead of time through PrepareClips. The fixture writes recipe files into a temporary folder. The
// tests then compare a prepared store with a plain one, which loads on demand and serves as the
// reference. Each store that is compared has its own logger, so warnings can be counted apart.
const char* kDrop = R"({"duration": 0.12, "gain": 0.7, "lowpass": 5000,
    "layers": [{"wave": "sine", "freq": 900, "freqEnd": 300, "gain": 0.5, "attack": 0.002, "decay": 0.1}]})";
const char* kHiss = R"({"duration": 0.2, "layers": [{"wave": "noise", "gain": 0.8, "attack": 0.05, "release": 0.1}]})";
const char* kBuzz = R"({"duration": 0.3, "layers": [{"wave": "square", "freq": 120, "gain": 0.3}]})";

/// An assets folder with three good sound recipes and a broken one.
class ResourceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "tb_store_XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        fs::create_directories(root_ + "/sound");
        Write("drop", kDrop);
        Write("hiss", kHiss);
        Write("buzz", kBuzz);
        // The duration is text where the good recipes have a number, so the JSON parses but the
        // recipe is no use.
        Write("broken", R"({"duration": "long"})");
    }
    void TearDown() override { fs::remove_all(root_); }
    void Write(const std::string& name, const std::string& text) {
        // The stream is closed at the end of the statement, so a store can read the new text at
        // once. Writing a name again replaces its file.
        std::ofstream(root_ + "/sound/" + name + ".json") << text;
    }
    static int Warnings(const Logger& log) {
        int n = 0;
        // The comparison counts as 1 or 0, so the sum is the number of warnings.
        for (const auto& e : log.entries()) n += e.level == engine::LogLevel::WARNING;
        return n;
    }

    std::string root_;
};

TEST_F(ResourceStoreTest, PreparedClipsAreTheClipsLoadClipMakes) {
    Logger plainLog, preparedLog;
    ResourceStore plain(plainLog, root_), prepared(preparedLog, root_);
    prepared.PrepareClips();
    for (const char* name : {"drop", "hiss", "buzz"}) {
        const AudioClip* a = plain.LoadClip(name);
        const AudioClip* b = prepared.LoadClip(name);
        ASSERT_NE(a, nullptr) << name;
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->name, name);
        EXPECT_EQ(b->sampleRate, a->sampleRate) << name;
        // Without this, two empty clips would pass the comparison of samples below.
        EXPECT_FALSE(b->samples.empty()) << name;
        EXPECT_EQ(b->samples, a->samples) << name;
        // Compares pointers: a later call must return the clip already handed out, not an equal
        // copy.
        EXPECT_EQ(prepared.LoadClip(name), b) << "the same clip every time";
    }
    // A broken recipe is reported once, when the game asks for it, not by the preparation.
    EXPECT_EQ(Warnings(preparedLog), 0);
    EXPECT_EQ(prepared.LoadClip("broken"), nullptr);
    // The second request fails as well but adds no warning, which is why the count below is 1. The
    // unknown name after it is a new failure and brings it to 2.
    EXPECT_EQ(prepared.LoadClip("broken"), nullptr);
    EXPECT_EQ(Warnings(preparedLog), 1);
    EXPECT_EQ(prepared.LoadClip("missing"), nullptr);
    EXPECT_EQ(Warnings(preparedLog), 2);
}

TEST_F(ResourceStoreTest, WhatWasRegisteredOrChangedAfterThePreparationWins) {
    Logger log;
    ResourceStore store(log, root_);
    store.PrepareClips();
    store.PrepareClips(); // a second call changes nothing
    // A registered recipe text replaces the file's; a registered clip replaces both.
    store.RegisterText("sound/drop.json", kBuzz);
    AudioClip own;
    own.name = "hiss";
    // Three samples that none of the recipes would give, so the registered clip is easy to tell
    // from the file's.
    own.samples = {1, 2, 3};
    store.RegisterClip(own);

    Logger refLog, plainLog;
    ResourceStore reference(refLog, root_), plain(plainLog, root_);
    // Same text under the same name but never prepared, so it shows what the clip should sound
    // like.
    reference.RegisterText("sound/drop.json", kBuzz);
    const AudioClip* drop = store.LoadClip("drop");
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->samples, reference.LoadClip("drop")->samples);
    EXPECT_NE(drop->samples, plain.LoadClip("drop")->samples) << "not the file's recipe";
    ASSERT_NE(store.LoadClip("hiss"), nullptr);
    EXPECT_EQ(store.LoadClip("hiss")->samples, own.samples);

    // A file rewritten after the preparation: the clip follows the file.
    Write("buzz", kDrop);
    const AudioClip* buzz = store.LoadClip("buzz");
    ASSERT_NE(buzz, nullptr);
    EXPECT_EQ(buzz->samples, plain.LoadClip("drop")->samples);
}

TEST_F(ResourceStoreTest, PreparingWithoutASoundFolderChangesNothing) {
    Logger log;
    ResourceStore store(log, root_ + "/nowhere");
    store.PrepareClips();
    EXPECT_EQ(store.LoadClip("drop"), nullptr);
    // The one warning is the total for PrepareClips and LoadClip together.
    EXPECT_EQ(Warnings(log), 1);
}

} // namespace
