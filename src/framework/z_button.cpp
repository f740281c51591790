// SPDX-License-Identifier: MIT
#include "framework/z_button.h"

#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_button.h"
#include "framework/z_audio_mgr.h"
#include "framework/z_game_scene.h"

namespace game {

// Links a UI button to the overlay scene on its root object. Start looks the scene up once and
// registers two handlers, which later pass this button on: a press to OnButtonDown, a click to
// OnButtonUp.
void ZButton::Start() {
    m_buttonRootScene = object().root().GetComponent<ZGameScene>();
    if (auto* button = GetComponent<engine::UiButton>()) {
        // Both callbacks capture this, so they must not fire once the component is gone.
        button->AddOnClick([this] { OnClick(); });
        button->AddOnPointerDown([this] { OnPointerDown(); });
    }
}

void ZButton::OnPointerDown() {
    // Without a root scene the press is logged and its sound is skipped too.
    if (!m_buttonRootScene) {
        engine::Log::Error("ZButton '" + object().name() + "' has no overlay scene at the root of its hierarchy");
        return;
    }
    m_buttonRootScene->OnButtonDown(*this);
    if (m_audioSFX)
        if (ZAudioMgr* audio = ZAudioMgr::Instance()) audio->PlaySFX(m_audioSFX);
}

void ZButton::OnClick() {
    if (!m_buttonRootScene) {
        engine::Log::Error("ZButton '" + object().name() + "' has no overlay scene at the root of its hierarchy");
        return;
    }
    m_buttonRootScene->OnButtonUp(*this);
}

} // namespace game
