// SPDX-License-Identifier: MIT
#include "content/menu_actions.h"

#include "content/scenes.h"
#include "economy/sound_switch.h"
#include "framework/z_audio_mgr.h"
#include "engine/core/engine.h"
#include "gameplay/game_scene.h"

namespace content {

const std::vector<MenuAction>& MenuActions() {
    static const std::vector<MenuAction> actions = {
        {"btn_shop", [](game::GameScene& gs) { gs.ShowShop(); }, {}},
        {"btn_promo", [](game::GameScene& gs) { gs.GameButtonCallback(0); }, {}},
        // The bottle flip, a play style of its own; its back key comes back here.
        {"btn_style_bottle", [](game::GameScene&) { engine::Objects::LoadScene(kBottleScene); }, {}},
        {"btn_style_runner", [](game::GameScene&) { engine::Objects::LoadScene(kRunnerScene); }, {}},
        // The way back from the other styles, as their back key goes.
        {"btn_style_kick",
         [](game::GameScene& gs) {
             if (game::ZAudioMgr* audio = game::ZAudioMgr::Instance()) audio->PlaySFX(gs.m_audioButton);
             engine::Objects::LoadScene(kGameScene);
         },
         {}},
        {"btn_sound",
         [](game::GameScene&) {
             if (game::SoundSwitch::instance)
                 game::SoundSwitch::instance->Toggle();
         },
         // Off without an audio device too, though the player's choice stays as it was.
         [] {
             engine::Engine* e = engine::Engine::CurrentOrNull();
             if (e && e->audio().deviceMissing()) return false;
             return !game::SoundSwitch::instance || !game::SoundSwitch::instance->muted();
         }},
        {"btn_leaderboard", [](game::GameScene& gs) { gs.OpenLeaderboard(); }, {}},
        {"btn_achievements", [](game::GameScene& gs) { gs.OpenAchievements(); }, {}},
        {"btn_share", [](game::GameScene& gs) { gs.SharePhoto(); }, {}},
    };
    return actions;
}

// Matches the whole name exactly. The null result is what lets the menu builder reject an entry
// without an action.
const MenuAction* FindMenuAction(const std::string& name) {
    for (const MenuAction& a : MenuActions())
        if (a.name == name)
            return &a;
    return nullptr;
}

} // namespace content
