// SPDX-License-Identifier: MIT
// The menu layer from content: every button is built over the play control, clickable from the start,
// and a button the game has no action for stops the start with an error naming the document.
#include <gtest/gtest.h>

#include <functional>

#include "content/content_doc.h"
#include "content/menu_actions.h"
#include "economy/menu_layer.h"
#include "economy/sound_switch.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "game_fixture.h"

namespace {

using testing_support::GameFixture;

class MenuLayerBuilderTest : public GameFixture {};

TEST_F(MenuLayerBuilderTest, EveryButtonTakesThePressFromThePlayControl) {
    StartGame();
    ASSERT_FALSE(gs().m_listButtons.empty());
    engine.ui().UpdateLayout();
    for (engine::SceneObject* button : gs().m_listButtons) {
        SCOPED_TRACE(button->name());
        EXPECT_TRUE(button->activeInHierarchy());
        EXPECT_NE(content::FindMenuAction(button->name()), nullptr);
        const engine::Vec2 at = button->GetComponent<engine::RectTransform>()->screenRect().center();
        const auto hits = engine.ui().RaycastAll(at);
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits[0].object, button) << "topmost: " << hits[0].object->name();
    }
    // A real press on the shop button opens the shop and winds nothing.
    const engine::Vec2 at =
        engine.scenes().Find("btn_shop")->GetComponent<engine::RectTransform>()->screenRect().center();
    engine.input().Push({engine::InputEvent::Type::POINTER_DOWN, at});
    Frame();
    engine.input().Push({engine::InputEvent::Type::POINTER_UP, at});
    Frame();
    EXPECT_TRUE(gs().m_objectShop->activeSelf());
    EXPECT_EQ(gs().m_ekState, game::KGAME_STATE::START);
}

TEST_F(MenuLayerBuilderTest, TheSoundIconFollowsTheSwitchHoweverItIsThrown) {
    StartGame();
    Frame();
    const auto* icon = engine.scenes().Find("btn_sound")->FindChild("icon")->GetComponent<engine::UiImage>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->sprite(), "icon_sound_on");
    // The mute key, the button, and a call from the game's code; a few quiet frames between them.
    const std::function<void()> throws[] = {
        [&] { engine.input().Push({engine::InputEvent::Type::KEY_DOWN, {}, engine::Key::MUTE}); },
        [&] { content::FindMenuAction("btn_sound")->click(gs()); },
        [&] { game::SoundSwitch::instance->SetMuted(!game::SoundSwitch::instance->muted()); },
    };
    bool on = true;
    for (const auto& flip : throws) {
        for (int i = 0; i < 3; ++i) Frame();
        flip();
        Frame();
        on = !on;
        EXPECT_EQ(icon->sprite(), on ? "icon_sound_on" : "icon_sound_off");
    }
}

TEST_F(MenuLayerBuilderTest, WithoutAnAudioDeviceTheSpeakerShowsOffAndTheChoiceIsKept) {
    engine.audio().SetDeviceMissing(true);
    StartGame();
    Frame();
    const auto* icon = engine.scenes().Find("btn_sound")->FindChild("icon")->GetComponent<engine::UiImage>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->sprite(), "icon_sound_off");
    EXPECT_FALSE(game::SoundSwitch::instance->muted()) << "the player's choice is not changed";
    // A device found later (another machine, the same save) plays again with the choice as it was.
    engine.audio().SetDeviceMissing(false);
    game::MenuLayer::SwitchesChanged();
    Frame();
    EXPECT_EQ(icon->sprite(), "icon_sound_on");
}

TEST_F(MenuLayerBuilderTest, AButtonWithoutAnActionStopsTheStart) {
    engine.resources().RegisterText("content/menu.json", R"({"sortingOrder": 5, "face": "menu_button",
        "buttonSize": [92, 92], "iconSize": [58, 58], "columns": {"right": {"anchor": [1, 1], "start": [-60, -136], "step": [0, -108]}},
        "topBar": {"anchor": [1, 1], "pos": [-170, -46], "size": [320, 64], "image": "top_bar"},
        "buttons": [{"name": "btn_shop", "column": "right", "icon": "icon_shop"}, {"name": "btn_nothing", "column": "right", "icon": "icon_shop"}],
        "styleButtons": []})");
    try {
        StartGame();
        FAIL() << "started";
    } catch (const content::ContentError& e) {
        EXPECT_NE(
            std::string(e.what()).find("content/menu.json: buttons.1.name (btn_nothing) has no action"),
            std::string::npos)
            << e.what();
    }
}

} // namespace
