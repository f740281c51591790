// SPDX-License-Identifier: MIT
#include "services/z_privacy_mgr.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "framework/z_audio_mgr.h"
#include "framework/z_game_mgr.h"
#include "platform/url/url_opener.h"
#include "services/panel_click.h"

namespace game {

// Runs the consent panel from its buttons. The accept box flips m_isAccept, which in turn enables
// or disables OK; OK stores the consent and starts a fade that ends by deactivating this object.
// Alpha must be set to 1 here, since buttonCallback drops presses at other values.
void ZPrivacyMgr::Start() {
    if (m_PanelCanvasGroup) m_PanelCanvasGroup->SetAlpha(1);
    if (m_checkAcceptGfx) m_checkAcceptGfx->SetActive(false);
    setOkButtonEnabled(false);
}

bool ZPrivacyMgr::isTransitioning() const {
    return fading_ || (m_PanelCanvasGroup && m_PanelCanvasGroup->alpha() != 1.0f);
}

void ZPrivacyMgr::setOkButtonEnabled(bool enabled) {
    if (!m_OkButton) return;
    m_OkButton->SetAlpha(enabled ? 1.0f : 0.75f);
    m_OkButton->SetBlocksRaycasts(enabled);
    m_OkButton->SetInteractable(enabled);
}

void ZPrivacyMgr::buttonCallback(int _getIndex) {
    // Tested before the sound, so a second tap on OK during the fade is silent and stores nothing.
    if (isTransitioning()) return;
    if (PanelClick::live)
        if (ZAudioMgr* audio = ZAudioMgr::Instance()) audio->PlaySFX(PanelClick::live->ClickClip());
    switch (_getIndex) {
    case 0: acceptToggleChange(); break;
    case 1: PrivacyPolicyDone(true); break;
    case 2: engine::Engine::Current().platform().urls().Open(m_policyUrl); break;
    default: break;
    }
}

void ZPrivacyMgr::acceptToggleChange() {
    m_isAccept = !m_isAccept;
    if (m_checkAcceptGfx) m_checkAcceptGfx->SetActive(m_isAccept);
    setOkButtonEnabled(m_isAccept);
}

void ZPrivacyMgr::PrivacyPolicyDone(bool _setPref) {
    // Stored before the fade begins, so the consent does not depend on the fade running to its
    // end.
    if (_setPref) engine::Prefs::SetInt(ZGameMgr::m_PrivacyPref, 1);
    // One fade: a second would double its pace.
    if (fading_) return;
    fading_ = true;
    StartRoutine("PanelFadeSequence", PanelFadeSequence());
}

engine::Routine ZPrivacyMgr::PanelFadeSequence() {
    engine::CanvasGroup* panel = m_PanelCanvasGroup;
    while (panel && panel->alpha() > 0) {
        co_await engine::WaitForEndOfFrame{};
        // At speed 1.5 and a 0.02 s frame, alpha drops by 0.03, so a full fade takes about 0.67 s.
        // The clamp makes the last step land on exactly 0, which ends the loop.
        panel->SetAlpha(std::max(0.0f, panel->alpha() - engine::Time::deltaTime() * m_fadeSpeed));
    }
    // Without a panel the loop is skipped and the object is deactivated straight away.
    object().SetActive(false);
}

} // namespace game
