// SPDX-License-Identifier: MIT
// The real game scene, built from assets/content in a fresh engine with the store in memory.
#pragma once

#include <gtest/gtest.h>

#include "content/scenes.h"
#include "engine/core/engine.h"
#include "engine/ui/ui_button.h"
#include "gameplay/game_scene.h"
#include "test_support.h"

namespace testing_support {

class GameFixture : public ::testing::Test {
protected:
    GameFixture() {
        engine.audio().SetRecording(true);
        // Short stand-in clips, so the tests hear every sound whatever the sound recipes hold.
        for (const char* name : {"throw", "kick", "score", "miss", "success", "button", "catch", "headshot", "coin",
                                 "buy", "can_hit_1", "can_hit_2", "can_hit_3"})
            engine.resources().RegisterClip({name, 1000, std::vector<int16_t>(100)});
    }

    /// Builds the game scene and runs its start-up frame.
    void StartGame() {
        content::StartGameOrThrow(engine);
        Frame();
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
    }
    void Seconds(double realSeconds) { Frame(int(realSeconds * 60 + 0.5)); }
    game::GameScene& gs() { return *game::GameScene::instance; }
    void Press() {
        engine.input().Push({engine::InputEvent::Type::POINTER_DOWN, {540, 1100}});
        Frame();
    }
    void Release() {
        engine.input().Push({engine::InputEvent::Type::POINTER_UP, {540, 1100}});
        Frame();
    }
    /// Clicks the first button of that name that takes input as the player would; false when it takes no input.
    bool Click(const std::string& name) {
        for (engine::UiButton* b : engine.scenes().FindObjectsOfType<engine::UiButton>())
            if (b->object().name() == name && b->IsInteractable()) {
                b->InvokeClick();
                return true;
            }
        return false;
    }
    int PlaysOf(const std::string& clip) {
        int n = 0;
        for (const auto& p : engine.audio().plays()) n += p.clip == clip;
        return n;
    }

    engine::Engine engine{QuietConfig()};
};

} // namespace testing_support
