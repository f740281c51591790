// SPDX-License-Identifier: MIT
#include "economy/sound_switch.h"

#include "engine/core/engine.h"
#include "engine/core/static_reset.h"
#include "economy/menu_layer.h"
#include "framework/z_audio_mgr.h"

namespace game {

using engine::Prefs;

static engine::StaticReset s_reset([] { SoundSwitch::instance = nullptr; });

void SoundSwitch::Awake() {
    instance = this;
    // Before any start-up step can play a sound.
    const int stored = Prefs::GetInt(kPrefKey);
    if (stored != 0 && stored != 1) {
        // Sound on is what a fresh install has; a value that is neither says nothing reliable.
        engine::Log::Warning(std::string("Saved game: \"") + kPrefKey + "\" held " + std::to_string(stored) +
                             " (neither 0 nor 1); using 0");
        Prefs::SetInt(kPrefKey, 0);
    }
    muted_ = Prefs::GetInt(kPrefKey) == 1;
    MenuLayer::SwitchesChanged();
    if (ZAudioMgr* audio = ZAudioMgr::Instance())
        audio->SetMuted(muted_);
}

void SoundSwitch::Update() {
    if (engine::Engine::Current().input().GetKeyDown(engine::Key::MUTE))
        Toggle();
    // Only the mute key moves it.
    SleepUntilKey();
}

void SoundSwitch::OnDestroy() {
    if (instance == this)
        instance = nullptr;
    MenuLayer::SwitchesChanged();
}

void SoundSwitch::Toggle() {
    SetMuted(!muted_);
}

void SoundSwitch::SetMuted(bool muted) {
    muted_ = muted;
    MenuLayer::SwitchesChanged();
    ZAudioMgr* audio = ZAudioMgr::Instance();
    if (audio)
        audio->SetMuted(muted);
    Prefs::SetInt(kPrefKey, muted ? 1 : 0);
    Prefs::SaveSoon();
    if (!muted && audio)
        audio->PlaySFX(m_audioButton);
}

} // namespace game
