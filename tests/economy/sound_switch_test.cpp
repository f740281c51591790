// SPDX-License-Identifier: MIT
// The sound on/off control: muted, no clip plays and play goes on unchanged; the choice survives a
// restart; the menu button and the M key flip it; a bad stored value reads as sound on.
#include <gtest/gtest.h>

#include "economy/sound_switch.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "framework/z_audio_mgr.h"
#include "game_fixture.h"

namespace {

using game::SoundSwitch;
using testing_support::GameFixture;

// Flips the mute switch by button and by key, then compares what the switch, its icon, the stored
// preference and the record of played clips say. Click and Key both run a frame after acting, so a
// test can check the outcome straight away.
class SoundSwitchTest : public GameFixture {
protected:
    void Click(const std::string& name) {
        engine.scenes().Find(name)->GetComponent<engine::UiButton>()->InvokeClick();
        Frame();
    }
    void Key() {
        // Down and up go in before the same frame, so one call is one full press and flips the
        // switch once.
        engine.input().Push({engine::InputEvent::Type::KEY_DOWN, {}, engine::Key::MUTE});
        engine.input().Push({engine::InputEvent::Type::KEY_UP, {}, engine::Key::MUTE});
        Frame();
    }
    std::string Icon() {
        return engine.scenes().Find("btn_sound")->children()[0]->GetComponent<engine::UiImage>()->sprite();
    }
};

TEST_F(SoundSwitchTest, MutedNothingPlaysAndTheKickGoesOn) {
    StartGame();
    EXPECT_EQ(Icon(), "icon_sound_on");
    Click("btn_sound");
    EXPECT_TRUE(SoundSwitch::instance->muted());
    EXPECT_EQ(Icon(), "icon_sound_off");
    EXPECT_EQ(engine.prefs().GetInt(SoundSwitch::kPrefKey), 1);
    // Drops the clips recorded before muting, so the checks below see only what follows.
    engine.audio().ClearPlays();
    Press();
    Release();
    gs().AddCoins(1, true);
    EXPECT_TRUE(engine.audio().plays().empty());
    EXPECT_EQ(gs().m_ekState, game::KGAME_STATE::KICKED);
    EXPECT_EQ(gs().m_currentHits, 1);
    Key();
    EXPECT_FALSE(SoundSwitch::instance->muted());
    EXPECT_EQ(Icon(), "icon_sound_on");
    // Exactly one, because the record was emptied earlier and stayed empty while muted.
    EXPECT_EQ(PlaysOf("button"), 1) << "the sound coming back is heard";
    Key();
    EXPECT_TRUE(SoundSwitch::instance->muted()) << "the M key flips it both ways";
}

TEST_F(SoundSwitchTest, TheChoiceIsKeptAcrossStarts) {
    struct Case {
        int stored;
        bool muted;
        // Only 1 means muted. Values such as 7 or -1 read as sound on and are rewritten to 0 at
        // start.
        int keptAs;
    } cases[] = {{0, false, 0}, {1, true, 1}, {7, false, 0}, {-1, false, 0}};
    for (const Case& c : cases) {
        // Stored before StartGame, because the choice is read during start-up.
        engine.prefs().SetInt(SoundSwitch::kPrefKey, c.stored);
        engine.audio().ClearPlays();
        StartGame();
        EXPECT_EQ(SoundSwitch::instance->muted(), c.muted) << c.stored;
        EXPECT_EQ(game::ZAudioMgr::Instance()->muted(), c.muted) << c.stored;
        EXPECT_EQ(engine.prefs().GetInt(SoundSwitch::kPrefKey), c.keptAs) << c.stored;
        // Works both ways: a muted start must record no clip, and an unmuted one must record at
        // least one.
        EXPECT_EQ(engine.audio().plays().empty(), c.muted) << "start-up's own sounds obey the switch too";
    }
}

} // namespace
