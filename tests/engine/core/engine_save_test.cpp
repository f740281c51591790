// SPDX-License-Identifier: MIT
// As on phones, the engine saves the preference store when the app goes to the background and when it
// quits, whether or not the game saved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/engine.h"

namespace {

class EngineSaveTest : public ::testing::Test {
protected:
    EngineSaveTest() {
        char tmpl[] = "/tmp/tinbounce-save-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    ~EngineSaveTest() override { std::filesystem::remove_all(dir); }
    engine::EngineConfig Config() const {
        engine::EngineConfig c;
        c.logEcho = false;
        c.dataDir = dir;
        return c;
    }
    int Stored(const std::string& key) {
        engine::Engine fresh(Config());
        return fresh.prefs().GetInt(key, -1);
    }
    std::string dir;
};

TEST_F(EngineSaveTest, GoingToTheBackgroundSaves) {
    {
        engine::Engine e(Config());
        e.prefs().SetInt("Hit", 42);
        e.input().Push({engine::InputEvent::Type::APP_PAUSE});
        e.Frame(1.0 / 60);
        EXPECT_FALSE(e.prefs().dirty());
        EXPECT_EQ(Stored("Hit"), 42) << "on disk while the app is still alive";
    }
}

TEST_F(EngineSaveTest, QuittingSaves) {
    {
        engine::Engine e(Config());
        e.prefs().SetInt("Level", 9);
        e.Quit();
        e.Shutdown();
    }
    EXPECT_EQ(Stored("Level"), 9);
}

// The game's saves in play go to the store's writer; the engine makes them durable where the app may
// end, and an engine that ends writes what was queued.
TEST_F(EngineSaveTest, ASaveAskedForInPlayIsOnDiskOnceFlushedAndWhenTheEngineEnds) {
    {
        engine::Engine e(Config());
        e.prefs().SetInt("Hit", 1);
        EXPECT_NE(e.prefs().SaveSoon(), 0u);
        e.FlushWrites();
        EXPECT_FALSE(e.prefs().dirty());
        EXPECT_EQ(Stored("Hit"), 1);
        e.prefs().SetInt("Hit", 2);
        e.prefs().SaveSoon();
    }
    EXPECT_EQ(Stored("Hit"), 2);
}

} // namespace
