// SPDX-License-Identifier: MIT
// The privacy consent panel: tick the accept box, press OK, the panel fades out and stays away.
#pragma once

#include <string>

#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"

namespace engine {
class CanvasGroup;
class SceneObject;
} // namespace engine

namespace game {

class ZPrivacyMgr : public engine::Behaviour {
public:
    // ---- editor-set ----
    engine::CanvasGroup* m_PanelCanvasGroup = nullptr; // the whole panel; its alpha drives the fade
    engine::CanvasGroup* m_OkButton = nullptr;
    engine::SceneObject* m_checkAcceptGfx = nullptr; // the tick of the accept box
    /// The privacy-policy page (a setting).
    std::string m_policyUrl;
    /// Alpha lost per game second while fading.
    float m_fadeSpeed = 1.5f;

    bool m_isAccept = false;

    void Start() override;

    /// The panel's buttons: 0 the accept box, 1 OK, 2 the privacy policy.
    void buttonCallback(int _getIndex);
    /// Whether the panel is fading: from the press of OK on (its alpha leaves 1 only at the end of that
    /// frame), or whenever its alpha is not exactly 1.
    bool isTransitioning() const;
    /// On: full alpha, blocks hits and takes input. Off: 0.75 alpha, neither.
    void setOkButtonEnabled(bool enabled);

private:
    bool fading_ = false;
    void acceptToggleChange();
    void PrivacyPolicyDone(bool _setPref);
    engine::Routine PanelFadeSequence();
};

} // namespace game
